// What a reader is told as a text field takes the keyboard: the focus
// first. A field that moves its caret or selection as it takes the focus
// (Tab selects its text) told those before the focus, and Orca, taking the
// caret's field for the focus then, never said the field.
#include "views/ViewTest.h"

#include "support/ReaderEvents.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct ReaderEventThinningTest : ViewTest
{
};

TEST_F(ReaderEventThinningTest, AFieldTakingTheKeyboardTellsItsFocusBeforeItsCaret)
{
    ReaderEvents reader;
    if (!ReaderEvents::available())
        GTEST_SKIP() << "no accessibility on this platform";
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *button = new QPushButton(QStringLiteral("Before"), &window);
    auto *field = new QLineEdit(QStringLiteral("Letters"), &window);
    field->setAccessibleName(QStringLiteral("Write a task"));
    column->addWidget(button);
    column->addWidget(field);
    window.show();
    QApplication::setActiveWindow(&window);
    button->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    reader.clear();
    field->setFocus(Qt::TabFocusReason); // Tab selects the text as it comes
    QCoreApplication::processEvents();
    int focusAt = -1, firstTextAt = -1;
    for (int i = 0; i < reader.events().size(); ++i) {
        const ReaderEvents::Event &e = reader.events().at(i);
        if (e.object != field)
            continue;
        if (e.type == QAccessible::Focus && focusAt < 0)
            focusAt = i;
        if ((e.type == QAccessible::TextCaretMoved || e.type == QAccessible::TextSelectionChanged) && firstTextAt < 0)
            firstTextAt = i;
    }
    ASSERT_GE(focusAt, 0) << "the focus was not told";
    EXPECT_TRUE(firstTextAt < 0 || firstTextAt > focusAt) << "the caret was told before the focus";
}

} // namespace
