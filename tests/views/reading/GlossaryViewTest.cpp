#include "views/ViewTest.h"
#include "views/ink/TextBlock.h"
#include "views/reading/GlossaryRow.h"
#include "views/reading/GlossaryView.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

using GlossaryViewTest = ViewTest;

QList<GlossaryRow *> rows(QWidget &view)
{
    return view.findChildren<GlossaryRow *>(QStringLiteral("glossary.row"));
}

// A click on a closed row shows its detail with the rule and hides the
// hint; a second click closes it. Rows open independently, and the
// keyboard reaches and opens them too.
TEST_F(GlossaryViewTest, RowsUnfoldTheirDetailByPointerAndKeyboard)
{
    GlossaryView view(ViewContext{}, Glossary::build());
    view.resize(440, 560);
    view.show();
    const QList<GlossaryRow *> all = rows(view);
    ASSERT_EQ(all.size(), 26);
    GlossaryRow *first = all[0];
    GlossaryRow *second = all[1];
    EXPECT_EQ(first->entry().key, QStringLiteral("只管"));
    EXPECT_FALSE(first->detail()->isVisibleTo(&view));
    EXPECT_TRUE(first->hint()->isVisibleTo(&view));
    EXPECT_EQ(first->hint()->text(), QStringLiteral("由来を読む"));

    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(first->width() - 30, 10));
    EXPECT_TRUE(first->isOpen());
    EXPECT_TRUE(first->detail()->isVisibleTo(&view));
    EXPECT_FALSE(first->hint()->isVisibleTo(&view));

    QTest::mouseClick(second, Qt::LeftButton, {}, second->rect().center());
    EXPECT_TRUE(first->isOpen());
    EXPECT_TRUE(second->isOpen());

    QTest::mouseClick(first, Qt::LeftButton, {}, first->rect().center());
    EXPECT_FALSE(first->isOpen());
    EXPECT_TRUE(first->hint()->isVisibleTo(&view));

    // Tab reaches a row; Space and Return open and close it.
    view.activateWindow();
    QCoreApplication::processEvents();
    first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_TRUE(second->hasFocus());
    QTest::keyClick(second, Qt::Key_Return);
    EXPECT_FALSE(second->isOpen());
    QTest::keyClick(second, Qt::Key_Space);
    EXPECT_TRUE(second->isOpen());
    EXPECT_EQ(second->accessibleName(), second->entry().term);
}

// As a still picture every row is laid out without a scroll view; in use
// the page scrolls. In English a row shows the English term with the
// Japanese word in the reading's place. At text scale 1.5 the page asks for
// 630 in height, and no more than its least width at any text size.
TEST_F(GlossaryViewTest, StillPictureLaysOutEveryRowAndEnglishShowsTheWord)
{
    Lang::setForTesting(false);
    const QList<Glossary::Section> table = Glossary::build();
    GlossaryView still(ViewContext{true, std::nullopt}, table);
    EXPECT_EQ(still.findChild<QScrollArea *>(), nullptr);
    ASSERT_TRUE(still.hasHeightForWidth());
    still.resize(440, still.heightForWidth(440));
    still.show();
    const QList<GlossaryRow *> all = rows(still);
    ASSERT_EQ(all.size(), 26);
    for (GlossaryRow *row : all)
        EXPECT_TRUE(still.rect().contains(QRect(row->mapTo(&still, QPoint(0, 0)), row->size())))
            << row->entry().key.toStdString();
    EXPECT_EQ(all[0]->entry().term, QStringLiteral("Shikan"));
    EXPECT_EQ(all[0]->entry().reading, QStringLiteral("只管"));

    GlossaryView page(ViewContext{}, table);
    EXPECT_NE(page.findChild<QScrollArea *>(QStringLiteral("glossary.scroll")), nullptr);

    Kiv::setScale(1.5);
    GlossaryView large(ViewContext{}, table);
    EXPECT_EQ(large.minimumSize(), QSize(GlossaryView::kLeastWidth, 630));
}

// A tiling desktop gives the window a tile narrower than it asks for (a
// third of the screen beside the timer and History): the page takes the
// tile's width and reads whole in it at every text size, in both languages
// — every text wraps inside the page, none is cut.
TEST_F(GlossaryViewTest, TheGlossaryInANarrowTileReadsWhole)
{
    for (const bool japanese : {false, true}) {
        for (const double scale : {1.0, 1.5, 1.6}) {
            for (const int tile : {GlossaryView::kLeastWidth, 320, 400, 534}) {
                SCOPED_TRACE(QStringLiteral("%1, scale %2, tile %3")
                                 .arg(japanese ? "ja" : "en")
                                 .arg(scale)
                                 .arg(tile)
                                 .toStdString());
                Lang::setForTesting(japanese);
                Kiv::setScale(scale);
                GlossaryView view(ViewContext{}, Glossary::build());
                EXPECT_LE(view.minimumSizeHint().width(), tile);
                EXPECT_LE(view.minimumWidth(), tile);
                view.resize(tile, 700);
                view.show();
                QCoreApplication::processEvents();
                ASSERT_EQ(view.width(), tile);
                auto *scroll = view.findChild<QScrollArea *>(QStringLiteral("glossary.scroll"));
                ASSERT_TRUE(scroll);
                QWidget *viewport = scroll->viewport();
                for (TextBlock *text : view.findChildren<TextBlock *>()) {
                    if (!text->isVisibleTo(&view))
                        continue;
                    const QRect at(text->mapTo(viewport, QPoint(0, 0)), text->size());
                    EXPECT_LE(at.right(), viewport->width() - 1) << text->text().toStdString();
                    EXPECT_FALSE(text->isElidedAt(text->width() - text->contentsMargins().left()
                                                  - text->contentsMargins().right()))
                        << text->text().toStdString();
                }
                // Where the tile has room, a section's title stands on one line.
                if (tile >= 400 && scale == 1.0) {
                    for (TextBlock *title : view.findChildren<TextBlock *>(QStringLiteral("glossary.section")))
                        EXPECT_EQ(title->linesAt(title->contentsRect().width()).size(), 1)
                            << title->text().toStdString() << " in " << title->width() << " of "
                            << title->sizeHint().width();
                }
                for (GlossaryRow *row : rows(view)) {
                    const QRect at(row->mapTo(viewport, QPoint(0, 0)), row->size());
                    EXPECT_LE(at.right(), viewport->width() - 1) << row->entry().key.toStdString();
                }
            }
        }
    }
}

// The page's scroll bar shows only while the page overflows its window: a
// window tall enough for every row shows none.
TEST_F(GlossaryViewTest, TheScrollBarShowsOnlyWhileThePageOverflows)
{
    const QList<Glossary::Section> table = Glossary::build();
    GlossaryView still(ViewContext{true, std::nullopt}, table);
    const int whole = still.heightForWidth(440);
    GlossaryView view(ViewContext{}, table);
    auto *scroll = view.findChild<QScrollArea *>(QStringLiteral("glossary.scroll"));
    ASSERT_TRUE(scroll);
    view.resize(440, 560);
    view.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible()) << "560 high, the rows overflow";
    view.resize(440, whole + 40);
    QCoreApplication::processEvents();
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << "every row in view";
}

} // namespace
