#pragma once

#include "platform/fakes/FakeClock.h"
#include "support/Hand.h"
#include "views/ViewTest.h"
#include "views/ink/HandGuard.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <memory>

// A window of plain controls under the hand guard, on a fake clock, with a
// hand that moves the clock as it waits: for the tests of what a press or
// a key may act on.
struct Guarded : ViewTest
{
    FakeClock clock;
    QWidget window;
    std::unique_ptr<Hand> hand;

    void SetUp() override
    {
        ViewTest::SetUp();
        Clock::setCurrent(&clock);
        HandGuard::install();
        hand = std::make_unique<Hand>([this](int ms) {
            clock.advance(ms);
            QCoreApplication::processEvents();
        });
    }
    void TearDown() override
    {
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        hand.reset();
        Clock::setCurrent(nullptr);
        ViewTest::TearDown();
    }
    void showWindow(QSize size)
    {
        window.resize(size);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QPushButton *button(const char *text, QRect place, QWidget *parent = nullptr)
    {
        auto *b = new QPushButton(QString::fromLatin1(text), parent ? parent : &window);
        b->setObjectName(QString::fromLatin1(text));
        b->setGeometry(place);
        return b;
    }
};
