// The two radio groups of the window, RGSymm and RGAnzeige, as the user sees and clicks them: the
// caption on the frame line, the items in even rows below it, and a click anywhere on an item's
// row choosing that item once the focus has moved there.
#include <QApplication>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

#include "app/form.h"
#include "testing/script_session.h"

namespace {

const std::string square_wave =
    type_rows({{"", "1"}, {"0.5", "1"}, {"0.5", "-1"}, {"1", "-1"}, {"1", "1"}}) + "click Bgraph\nclick Bstart\n";

TRadioGroup* group_named(TForm1& f, const std::string& name) { return dynamic_cast<TRadioGroup*>(f.control(name)); }

QList<QRadioButton*> items_of(TRadioGroup* g) { return g->findChildren<QRadioButton*>(); }

// Where the style would take a click on the item (its circle and text): outside it, a plain
// radio button ignores the click.
QRect style_click_rect(QRadioButton* item) {
    QStyleOptionButton option;
    option.initFrom(item);
    option.text = item->text();
    option.iconSize = item->iconSize();
    return item->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, item);
}

QRect indicator_rect(QRadioButton* item) {
    QStyleOptionButton option;
    option.initFrom(item);
    option.text = item->text();
    return item->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, item);
}

// A press and a release of the left button at a point of the window, delivered to the widget
// under it as the window system's click would be (the focus order sees it first).
void click_at(TForm1& f, QPoint at) {
    QWidget* target = f.childAt(at);
    if (target == nullptr) target = &f;
    const QPointF local = target->mapFrom(&f, at);
    const QPointF global = f.mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

bool is_light(QRgb c) { return qRed(c) > 0xE0 && qGreen(c) > 0xE0 && qBlue(c) > 0xE0; }

TEST(RadioGroup, CaptionOnTheFrameItemsBelowInEvenRows) {
    std::ostringstream out;
    ScriptSession s(out);
    TForm1& f = s.form();
    for (const char* name : {"RGSymm", "RGAnzeige"}) {
        SCOPED_TRACE(name);
        TRadioGroup* g = group_named(f, name);
        ASSERT_NE(g, nullptr);
        const QList<QRadioButton*> items = items_of(g);
        ASSERT_EQ(items.size(), g->count());
        const int caption = g->caption_height();
        ASSERT_GT(caption, 0);

        const int step = items[0]->height();
        for (int i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(items[i]->text().toStdString());
            const QRect r = items[i]->geometry();
            EXPECT_GE(r.top(), caption);             // below the caption and the frame line through it
            EXPECT_LE(r.bottom(), g->height() - 3);  // above the bottom frame
            EXPECT_GE(r.left(), 2);                  // inside the side frames
            EXPECT_LE(r.right(), g->width() - 3);
            EXPECT_EQ(r.height(), step);
            if (i > 0) {
                EXPECT_EQ(r.top(), items[i - 1]->geometry().bottom() + 1);
            }
            // The circle is whole in its row.
            EXPECT_TRUE(items[i]->rect().contains(indicator_rect(items[i]))) << indicator_rect(items[i]).height();
        }
        // The rows share the height below the caption: what is left over is less than one more row.
        const int rest = g->height() - caption - 5;
        EXPECT_GE(rest - step * items.size(), 0);
        EXPECT_LT(rest - step * items.size(), items.size());

        // On the screen: the frame line runs through the caption's middle right of its text, and
        // nothing of the frame crosses the first item's row (right of its text).
        const QImage image = g->grab().toImage();
        const double ratio = image.devicePixelRatio();
        auto pixel = [&](int x, int y) { return image.pixel(int(x * ratio), int(y * ratio)); };
        const int caption_right = 8 + g->fontMetrics().horizontalAdvance(g->title());
        for (int x = caption_right + 2; x < g->width() - 4; ++x) EXPECT_FALSE(is_light(pixel(x, caption / 2))) << x;
        const QRect first = items[0]->geometry();
        for (int y = first.top(); y <= first.bottom(); ++y)
            EXPECT_EQ(pixel(g->width() - 6, y) & 0xFFFFFF, 0xFFFFFFu) << y;
    }
}

TEST(RadioGroup, AClickAnywhereOnAnItemsRowChoosesIt) {
    enum Where { beside_text, left_margin, caption_line, below_last };
    struct Case {
        const char* name;
        const char* group;
        std::string before;  // the script that comes first
        int item;            // the row clicked
        Where where;
        int x;      // window column beside the text (beside_text only)
        int index;  // the group's item afterwards
    };
    const Case cases[] = {
        {"keine, at x 70 beside its text", "RGSymm", "click RGSymm 1\n", 0, beside_text, 70, 0},
        {"right of the longest text", "RGSymm", "", 6, beside_text, 194, 6},
        {"left of the circle, in the group's margin", "RGSymm", "", 4, left_margin, 0, 4},
        {"the last item", "RGSymm", "", 8, beside_text, 170, 8},
        {"the caption line chooses nothing", "RGSymm", "", 0, caption_line, 0, 0},
        {"below the last item chooses nothing", "RGSymm", "click RGSymm 3\n", 8, below_last, 0, 3},
        {"complex form, right of its text", "RGAnzeige", square_wave, 1, beside_text, 195, 1},
        {"back to the real form in the margin", "RGAnzeige", square_wave + "click RGAnzeige 1\n", 0, left_margin, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        ScriptSession s(out);
        run_lines(s, c.before);
        TForm1& f = s.form();
        TRadioGroup* g = group_named(f, c.group);
        ASSERT_TRUE(g->Enabled());
        QRadioButton* item = items_of(g)[c.item];
        const QRect row = item->geometry().translated(g->pos());  // in the window
        QPoint at;
        switch (c.where) {
        case beside_text:
            at = QPoint(c.x, row.center().y());
            ASSERT_TRUE(g->geometry().contains(at));
            // A point the style alone would not take as a click on the item.
            ASSERT_FALSE(style_click_rect(item).contains(item->mapFrom(&f, at)));
            break;
        case left_margin: at = QPoint(g->x() + 3, row.center().y()); break;
        case caption_line: at = QPoint(g->x() + 100, g->y() + g->caption_height() / 2); break;
        case below_last: at = QPoint(g->x() + 50, row.bottom() + 2); break;
        }
        click_at(f, at);
        EXPECT_EQ(g->ItemIndex(), c.index);
        EXPECT_EQ(f.focus.current(), g);
        EXPECT_EQ(out.str().find("\"box\""), std::string::npos);
    }
}

// A click beside an item moves the focus first, as on any control: the entry field being left
// reads its text, and a rejected text keeps the focus there and the item unchosen.
TEST(RadioGroup, AClickBesideAnItemMovesTheFocusFirst) {
    struct Case {
        const char* typed;
        bool box;
        int index;
        const char* focus;
    };
    for (const Case& c : {Case{"0.5", false, 2, "RGSymm"}, Case{"abc", true, 0, "E_U0"}}) {
        SCOPED_TRACE(c.typed);
        std::ostringstream out;
        ScriptSession s(out);
        run_lines(s, std::string("click E_U0\ntype ") + c.typed + "\n");
        TForm1& f = s.form();
        const QRect row = items_of(f.RGSymm)[2]->geometry().translated(f.RGSymm->pos());
        click_at(f, QPoint(180, row.center().y()));
        EXPECT_EQ(out.str().find("\"box\"") != std::string::npos, c.box);
        EXPECT_EQ(f.RGSymm->ItemIndex(), c.index);
        EXPECT_EQ(f.name_of(f.focus.current()), c.focus);
    }
}

}  // namespace
