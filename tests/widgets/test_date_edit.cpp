// Dates typed into the program's date box, key by key, as a person types them: entered by Tab, by a click at
// its start or on a later part; left by Tab or Enter; stepped by the arrow keys.

#include "platform/widgets/DateEdit.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// How the box is entered: by Tab from the box before it, by a click at the start of the text, or
// by a click on its last part.
enum class Wejscie { Tab, KlikNaPoczatku, KlikNaOstatniej };
enum class Wyjscie { Tab, Enter };

// A small form with a line edit before and after the date box, so that Tab has somewhere to come
// from and to go to. Each case builds a new one, starting from 31 December 2026.
struct Okno
{
    QWidget w;
    QLineEdit* przed = new QLineEdit(&w);
    k7::DateEdit* data = new k7::DateEdit(QDate(2026, 12, 31), &w);
    QLineEdit* po = new QLineEdit(&w);

    explicit Okno(const QString& format)
    {
        auto* g = new QGridLayout(&w);
        g->addWidget(przed, 0, 1);
        // The label beside the box supplies the name that the refusal message quotes, "Data
        // wystawienia".
        g->addWidget(new QLabel(QStringLiteral("Data wystawienia"), &w), 1, 0);
        g->addWidget(data, 1, 1);
        g->addWidget(po, 2, 1);
        data->setDisplayFormat(format);
        data->setCalendarPopup(true);
        w.show();
        w.activateWindow();
        // Focus and key handling need an active window. EXPECT is used because a fatal ASSERT
        // returns from the function, which a constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    void wejdz(Wejscie jak)
    {
        // The date box keeps its text in an inner line edit, and a click has to land on that
        // child.
        QLineEdit* tekst = data->findChild<QLineEdit*>();
        if (jak == Wejscie::Tab) {
            // Uses a real Tab key and not setFocus(), so the box sees the same focus reason as
            // with a user.
            przed->setFocus();
            QTest::keyClick(przed, Qt::Key_Tab);
            return;
        }
        data->setFocus();
        // 3 pixels from the left edge hits the first part. The width of the text less 2 pixels
        // hits the last part, whatever the format and font.
        const int x = jak == Wejscie::KlikNaPoczatku
                          ? 3
                          : tekst->fontMetrics().horizontalAdvance(tekst->text()) - 2; // the last part
        QTest::mouseClick(tekst, Qt::LeftButton, {}, QPoint(x, tekst->height() / 2));
    }
};

// One way of entering, typing and leaving, with the date that must result. An invalid QDate means
// that the text has to be refused.
struct Przypadek
{
    const char* format;
    Wejscie wejscie;
    const char* klawisze;
    Wyjscie wyjscie;
    QDate oczekiwana; // invalid: refused
};

TEST(DateEdit, TypedDatesAreTakenWholeOrRefusedByName)
{
    // The box accepts a whole date in an order other than its format, with separators or as eight
    // digits: 18112026 and 20261118 give the same day. Six digits such as 181120 are refused.
    // After a click on a part, digits change that part: 5 on the day turns 2026-12-31 into
    // 2026-12-05, while 32 is refused.
    const Przypadek przypadki[] = {
        // A whole date on a box entered by Tab or a click at its start, in the orders Polish users write.
        {"yyyy-MM-dd", Wejscie::Tab, "2026-11-18", Wyjscie::Tab, QDate(2026, 11, 18)},
        {"yyyy-MM-dd", Wejscie::KlikNaPoczatku, "2026-11-18", Wyjscie::Enter, QDate(2026, 11, 18)},
        {"yyyy-MM-dd", Wejscie::KlikNaPoczatku, "18.11.2026", Wyjscie::Tab, QDate(2026, 11, 18)},
        {"yyyy-MM-dd", Wejscie::Tab, "18112026", Wyjscie::Enter, QDate(2026, 11, 18)},
        {"yyyy-MM-dd", Wejscie::Tab, "20261118", Wyjscie::Tab, QDate(2026, 11, 18)},
        {"yyyy-MM-dd", Wejscie::Tab, "18.11.26", Wyjscie::Tab, QDate(2026, 11, 18)},
        {"yyyy-MM-dd", Wejscie::Tab, "26-11-18", Wyjscie::Tab, QDate(2026, 11, 18)},
        {"yyyy-MM-dd", Wejscie::Tab, "5.1.2027", Wyjscie::Tab, QDate(2027, 1, 5)},
        {"d MMMM yyyy", Wejscie::Tab, "18.11.2026", Wyjscie::Tab, QDate(2026, 11, 18)},
        {"d MMMM yyyy", Wejscie::KlikNaPoczatku, "2026-11-18", Wyjscie::Enter, QDate(2026, 11, 18)},
        // A part: the year alone keeps month and day; digits on the day replace the day only.
        {"yyyy-MM-dd", Wejscie::KlikNaPoczatku, "2023", Wyjscie::Tab, QDate(2023, 12, 31)},
        {"yyyy-MM-dd", Wejscie::KlikNaOstatniej, "5", Wyjscie::Enter, QDate(2026, 12, 5)},
        {"d MMMM yyyy", Wejscie::KlikNaOstatniej, "2025", Wyjscie::Tab, QDate(2025, 12, 31)},
        // Impossible dates and text that is no date.
        {"yyyy-MM-dd", Wejscie::Tab, "31.02.2020", Wyjscie::Tab, QDate()},
        {"yyyy-MM-dd", Wejscie::Tab, "2020-02-31", Wyjscie::Enter, QDate()},
        {"yyyy-MM-dd", Wejscie::Tab, "18.13.2026", Wyjscie::Tab, QDate()},
        {"yyyy-MM-dd", Wejscie::Tab, "181120", Wyjscie::Tab, QDate()},
        {"yyyy-MM-dd", Wejscie::KlikNaOstatniej, "32", Wyjscie::Enter, QDate()},
    };
    for (const Przypadek& p : przypadki) {
        k7test::ScriptedMessages boxes;
        Okno o(QString::fromLatin1(p.format));
        o.wejdz(p.wejscie);
        ASSERT_TRUE(o.data->hasFocus()) << p.klawisze;
        // Keys go to whichever widget has the focus, as from a keyboard, so the inner line edit
        // gets them if it holds the focus.
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(p.klawisze));
        EXPECT_EQ(o.data->date(), QDate(2026, 12, 31)) << p.klawisze << ": nothing is taken while typing";
        // Leaving by Tab or confirming by Enter is the moment when the text is read.
        QTest::keyClick(QApplication::focusWidget(),
                        p.wyjscie == Wyjscie::Tab ? Qt::Key_Tab : Qt::Key_Return);
        if (p.oczekiwana.isValid()) {
            EXPECT_EQ(o.data->date(), p.oczekiwana) << p.format << " " << p.klawisze;
            EXPECT_TRUE(boxes->texts().isEmpty()) << p.klawisze;
            // After acceptance the text is written again in the box's own format, however it was
            // typed.
            EXPECT_EQ(o.data->findChild<QLineEdit*>()->text(),
                      p.oczekiwana.toString(QString::fromLatin1(p.format)))
                << p.klawisze;
        } else {
            EXPECT_EQ(o.data->date(), QDate(2026, 12, 31)) << p.klawisze;
            // A refusal gives one message and leaves the old date in place. The size is asserted
            // first, as the lines below index the list.
            ASSERT_EQ(boxes->texts().size(), 1) << p.klawisze;
            EXPECT_TRUE(boxes->texts()[0].startsWith(QStringLiteral("Pole \"Data wystawienia\": \"")))
                << boxes->texts()[0].toStdString();
            EXPECT_TRUE(boxes->texts()[0].contains(QStringLiteral("\" nie jest poprawną datą.")));
            EXPECT_TRUE(o.data->hasFocus()) << p.klawisze << ": the box stays for correction";
            // The text typed stays, selected; typing again replaces it.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("18.11.2026"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(o.data->date(), QDate(2026, 11, 18)) << p.klawisze;
        }
    }
}

TEST(DateEdit, ArrowsStepOnlyThePartUnderTheCursor)
{
    struct Krok
    {
        int czesc; // 0 year, 1 month, 2 day
        Qt::Key klawisz;
        QDate oczekiwana;
    } kroki[] = {
        {2, Qt::Key_Up, QDate(2026, 12, 1)},      {2, Qt::Key_Down, QDate(2026, 12, 30)},
        {1, Qt::Key_Up, QDate(2026, 1, 31)},      {1, Qt::Key_Down, QDate(2026, 11, 30)},
        {0, Qt::Key_Up, QDate(2027, 12, 31)},     {0, Qt::Key_Down, QDate(2025, 12, 31)},
        {2, Qt::Key_PageUp, QDate(2026, 12, 10)},
    };
    k7test::ScriptedMessages boxes;
    // A step stays within its part and wraps: day 31 goes up to 1 in the same month, and December
    // goes up to January of the same year. November has no 31st, so the day becomes 30. Page Up is
    // ten steps: 31 wraps to 1 and goes on to 10.
    for (const Krok& k : kroki) {
        Okno o(QStringLiteral("yyyy-MM-dd"));
        o.data->setFocus();
        QLineEdit* tekst = o.data->findChild<QLineEdit*>();
        // Positions in "2026-12-31" that fall inside the year (0 to 4), the month (5 to 7) and the
        // day (8 to 10).
        const int pozycja[] = {1, 6, 9};
        tekst->setCursorPosition(pozycja[k.czesc]);
        QTest::keyClick(o.data, k.klawisz);
        EXPECT_EQ(o.data->date(), k.oczekiwana) << k.czesc << " " << k.klawisz;
    }
    // After a leap day, the year steps to the month's last day.
    Okno o(QStringLiteral("yyyy-MM-dd"));
    // 2025 has no 29 February, so the step up gives the 28th and raises no message.
    o.data->setDate(QDate(2024, 2, 29));
    o.data->setFocus();
    o.data->findChild<QLineEdit*>()->setCursorPosition(0);
    QTest::keyClick(o.data, Qt::Key_Up);
    EXPECT_EQ(o.data->date(), QDate(2025, 2, 28));
    EXPECT_TRUE(boxes->texts().isEmpty());
}

TEST(DateEdit, ATextDateBoxRewritesATypedDateOrRefusesIt)
{
    k7test::ScriptedMessages boxes;
    QLineEdit e;
    // Accepted texts are rewritten as yyyy-MM-dd. Empty text is accepted too and stays empty.
    const std::pair<const char*, const char*> przypadki[] = {
        {"18.11.2026", "2026-11-18"}, {"2001-07-15", "2001-07-15"}, {"15072001", "2001-07-15"}, {"", ""}};
    for (const auto& [wpisane, zapisane] : przypadki) {
        e.setText(QString::fromLatin1(wpisane));
        EXPECT_TRUE(k7::readDateText(&e, QStringLiteral("Data"))) << wpisane;
        EXPECT_EQ(e.text(), QString::fromLatin1(zapisane));
    }
    // Two days that do not exist and a date without a year: each is refused, the text stays as
    // typed, and one message quotes it.
    for (const char* wpisane : {"31.02.2020", "2020-02-31", "15.07"}) {
        // The messages pile up in the same object, so they are cleared before each text for the
        // comparison with a list of one.
        boxes->clear();
        e.setText(QString::fromLatin1(wpisane));
        EXPECT_FALSE(k7::readDateText(&e, QStringLiteral("Data"))) << wpisane;
        EXPECT_EQ(e.text(), QString::fromLatin1(wpisane));
        EXPECT_EQ(boxes->texts(), QStringList{k7::DateEdit::refusalText(QStringLiteral("Data"),
                                                                        QString::fromLatin1(wpisane))});
    }
}

} // namespace
