// The weekly diary on a real database.

#include "platform/dataset/Table.h"
#include "platform/widgets/DataMemo.h"
#include "shell/Notes.h"
#include "tests/data/test_engine_fixture.h"

#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Opens the diary form on a chosen day and compares its labels and memo boxes with the NOTES
// table. A week is stored as seven rows, one per date, and a note is written into its weekday's
// column in all seven, so the form can show the whole week from whichever row is current. SetUp
// empties the table and builds the form, and otworz fixes the day and shows it. The helpers
// wiersze and kolumna then read the rows by SQL, independently of the form.
class Terminarz : public k7test::EngineTest
{
protected:
    void SetUp() override
    {
        // The base class comes first because E() is used right after it. The table is closed while
        // its rows are deleted, and the form is built last, over an empty table.
        EngineTest::SetUp();
        E().Notes->close();
        E().DB->execSql(QStringLiteral("DELETE FROM NOTES"));
        form = std::make_unique<TForm_Notes>(&E());
    }
    void TearDown() override
    {
        // The form works on the engine's table, so it goes before that table is closed.
        form.reset();
        E().Notes->close();
    }

    // Opens the diary as the toolbar does, with the given day as today.
    void otworz(const QDate& dzis)
    {
        // Must be set before show(), which chooses the week from it.
        form->dzisiaj = dzis;
        form->show();
        QApplication::setActiveWindow(form.get());
    }
    int wiersze(const QDate& od, const QDate& do_)
    {
        // BETWEEN includes both ends, so Monday to Sunday counts seven days.
        return E()
            .DB
            ->selectValue(QStringLiteral("SELECT COUNT(*) FROM NOTES WHERE DATA BETWEEN :A AND :B"),
                          {{QStringLiteral("A"), od}, {QStringLiteral("B"), do_}})
            .toInt();
    }
    QStringList kolumna(const QString& k, const QDate& od)
    {
        k7::db::Connection& db = *E().DB;
        QStringList l;
        // One value per day, starting at od. The column name is put into the SQL text because a
        // parameter can stand for a value but not for a column.
        for (int i = 0; i < 7; ++i)
            l << db.selectValue(QStringLiteral("SELECT %1 FROM NOTES WHERE DATA = :D").arg(k),
                                {{QStringLiteral("D"), od.addDays(i)}})
                     .toString();
        return l;
    }
    QStringList etykiety() const
    {
        // Monday first and Sunday last, unlike the array dni_tygodnia, which starts with Sunday.
        return {form->Pn->text(), form->Wt->text(), form->Sr->text(), form->Cz->text(),
                form->Pt->text(), form->So->text(), form->Nd->text()};
    }

    std::unique_ptr<TForm_Notes> form;
};

const QDate Sroda(2014, 3, 5);

// Types text key by key; QTest's key clicks know only ASCII.
void pisz(QWidget* w, const QString& tekst)
{
    for (const QChar c : tekst) {
        // The key code is 0 and the character travels as the event's text, which is what a text
        // box inserts; letters such as "ć" or "ę" get through this way.
        QKeyEvent wcisniety(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &wcisniety);
        QKeyEvent puszczony(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &puszczony);
    }
}

} // namespace

TEST(TerminarzTeksty, HeadlineDateAndDayNames)
{
    // These functions are static, so no form or database is needed. The day has no leading zero:
    // the first of May gives "1", not "01".
    EXPECT_EQ(TForm_Notes::DataSlownie(QDate(2014, 5, 1)), QStringLiteral("1 maja 2014"));
    EXPECT_EQ(TForm_Notes::DataSlownie(QDate(2014, 4, 15)), QStringLiteral("15 kwietnia 2014"));
    EXPECT_EQ(TForm_Notes::DataSlownie(QDate(2014, 2, 3)), QStringLiteral("3 lutego 2014"));
    EXPECT_EQ(TForm_Notes::DataSlownie(QDate(2014, 3, 5)), QStringLiteral("5 marzec 2014"));
    EXPECT_EQ(TForm_Notes::DataSlownie(QDate(2014, 12, 24)), QStringLiteral("24 grudzień 2014"));
    EXPECT_EQ(TForm_Notes::NazwaDnia(QDate(2014, 3, 9)), QStringLiteral("Niedziela"));
    EXPECT_EQ(TForm_Notes::NazwaDnia(QDate(2014, 3, 3)), QStringLiteral("Poniedziałek"));
}

TEST_F(Terminarz, OpeningOnWednesdayFifthOfMarch2014ShowsAndCreatesItsWeek)
{
    otworz(Sroda);
    EXPECT_EQ(form->Label1->text(), QStringLiteral("Środa"));
    EXPECT_EQ(form->Label80->text(), QStringLiteral("Środa, 5 marzec 2014"));
    EXPECT_EQ(etykiety(), (QStringList{"2014-03-03", "2014-03-04", "2014-03-05", "2014-03-06", "2014-03-07",
                                       "2014-03-08", "2014-03-09"}));
    // Index 0 is Sunday, the last day of the shown week: 9 March. Monday the 3rd is at 1 and
    // Saturday the 8th at 6.
    EXPECT_EQ(form->dni_tygodnia[0], QDate(2014, 3, 9));
    EXPECT_EQ(form->dni_tygodnia[1], QDate(2014, 3, 3));
    EXPECT_EQ(form->dni_tygodnia[6], QDate(2014, 3, 8));
    EXPECT_EQ(form->DateTimePicker1->date(), Sroda);
    EXPECT_EQ(wiersze(QDate(2014, 3, 3), QDate(2014, 3, 9)), 7);
    // The wide range covers the whole table in practice: seven rows here mean that none was
    // created outside the week.
    EXPECT_EQ(wiersze(QDate(2000, 1, 1), QDate(2100, 1, 1)), 7);

    // Showing again opens the same week without new rows.
    form->hide();
    otworz(Sroda);
    EXPECT_EQ(wiersze(QDate(2000, 1, 1), QDate(2100, 1, 1)), 7);
}

TEST_F(Terminarz, ASundayEndsItsWeekAndMayDayHeadline)
{
    otworz(QDate(2014, 3, 9));
    EXPECT_EQ(form->Label1->text(), QStringLiteral("Niedziela"));
    // Weeks run from Monday to Sunday, so Sunday the 9th belongs to the week of the 3rd and does
    // not begin a new one.
    EXPECT_EQ(form->Pn->text(), QStringLiteral("2014-03-03"));
    EXPECT_EQ(form->Nd->text(), QStringLiteral("2014-03-09"));
    // The week is chosen on showing, and show() does nothing on a visible form, so it is hidden
    // first.
    form->hide();
    otworz(QDate(2014, 5, 1));
    EXPECT_EQ(form->Label80->text(), QStringLiteral("Czwartek, 1 maja 2014"));
}

TEST_F(Terminarz, ANoteLeftWithTabGoesIntoEveryRowOfItsWeekOnly)
{
    otworz(Sroda);
    form->btnPrevClick(); // the week before exists too
    form->btnNextClick();
    ASSERT_EQ(form->Pn->text(), QStringLiteral("2014-03-03"));

    form->DBMemo2->setFocus();
    pisz(form->DBMemo2, QStringLiteral("Zadzwonić do księgowej"));
    // Leaving the box is what stores the note; typing alone is not relied on here.
    QTest::keyClick(form->DBMemo2, Qt::Key_Tab);
    EXPECT_FALSE(form->DBMemo2->hasFocus());

    // The second memo belongs to column WT. The text must be in all seven rows, not just in
    // Tuesday's.
    EXPECT_EQ(kolumna(QStringLiteral("WT"), QDate(2014, 3, 3)),
              QStringList(7, QStringLiteral("Zadzwonić do księgowej")));
    EXPECT_EQ(kolumna(QStringLiteral("PN"), QDate(2014, 3, 3)), QStringList(7, QString()));
    // The week of 24 February was created by the step back above, so its rows exist and their
    // emptiness shows that the write stayed within its own week.
    EXPECT_EQ(kolumna(QStringLiteral("WT"), QDate(2014, 2, 24)), QStringList(7, QString()));

    // Another week and back: the box shows the note again, whichever row is current.
    form->btnNextClick();
    EXPECT_EQ(form->DBMemo2->text(), QString());
    form->btnPrevClick();
    EXPECT_EQ(form->DBMemo2->text(), QStringLiteral("Zadzwonić do księgowej"));
    form->DBMemo7->setFocus(); // another day's row becomes current
    EXPECT_EQ(form->DBMemo2->text(), QStringLiteral("Zadzwonić do księgowej"));
}

TEST_F(Terminarz, NextWeekNeverShownGetsSevenEmptyRows)
{
    otworz(Sroda);
    QTest::mouseClick(form->btnNext, Qt::LeftButton);
    EXPECT_EQ(form->Pn->text(), QStringLiteral("2014-03-10"));
    // Moving by a week keeps the weekday: 5 March becomes 12 March, again a Wednesday.
    EXPECT_EQ(form->Label1->text(), QStringLiteral("Środa"));
    EXPECT_EQ(wiersze(QDate(2014, 3, 10), QDate(2014, 3, 16)), 7);
    for (const char* k : {"PN", "WT", "SR", "CZ", "PT", "SO", "ND"})
        EXPECT_EQ(kolumna(QString::fromLatin1(k), QDate(2014, 3, 10)), QStringList(7, QString()));
}

TEST_F(Terminarz, EscClosesAndKeepsTheLastEditForTheWeek)
{
    otworz(Sroda);
    form->DBMemo5->setFocus();
    pisz(form->DBMemo5, QStringLiteral("Piątek: ZUS"));
    // The focus is still in the memo, so closing itself has to store the edit; without that, the
    // last note typed before Esc would be lost.
    QTest::keyClick(form->DBMemo5, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(kolumna(QStringLiteral("PT"), QDate(2014, 3, 3)),
              QStringList(7, QStringLiteral("Piątek: ZUS")));
}
