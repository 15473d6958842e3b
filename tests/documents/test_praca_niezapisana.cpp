// Typed work is never dropped without a word: every dialog that holds it asks "Zapisać zmiany w
// dokumencie?" (save / drop / go back) on Esc, "Anuluj" and the window's close button, and closes
// without a question when nothing was typed.

#include "documents/dokumenty_fixture.h"

#include "corrections/Form_Faktury_Koryg.h"
#include "corrections/Form_Nota.h"
#include "corrections/PokojKorekt.h"
#include "documents/Kasa.h"
#include "documents/PokojNotIKopert.h"
#include "documents/Wezwanie.h"
#include "documents/Wydanie.h"
#include "documents/nksg.h"
#include "editor/Form_Faktury_Expo.h"
#include "editor/TabWystaw.h"
#include "platform/widgets/DataMemo.h"
#include "reference/TabKartoteki.h"
#include "reference/n_kontr.h"
#include "reference/ufrDodajTowar.h"
#include "support/ScriptedMessages.h"

#include "../corrections/pokoj_korekt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTest>
#include <QToolButton>
#include <QtTest/qtestspontaneevent.h>

#include <functional>
#include <memory>

namespace {

using k7::MessageButton;

// Put by the dialogs that can store a row. Yes saves and closes, No drops and closes, Cancel goes
// back.
const QString Pytanie = QStringLiteral("Zapisać zmiany w dokumencie?");
// Put by the dialogs with nothing to store. Only two answers matter here, and Yes means dropping
// the work, the reverse of Yes in the question above.
const QString PytanieBezZapisu = QStringLiteral("Zamknąć okno? Wpisane dane nie zostaną zachowane.");

// Reads a box of one of the three kinds that wpisz can fill. The last cast is not checked, so
// another kind of widget, such as a date box, would be dereferenced as null.
QString tekst(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    return qobject_cast<QPlainTextEdit*>(w)->toPlainText();
}

// Esc in the box, as the user presses it there.
void esc(QWidget* w)
{
    // The key goes to the box itself and reaches the dialog only if the box lets it through, so a
    // box that swallows Esc fails the test.
    w->setFocus();
    QTest::keyClick(w, Qt::Key_Escape);
}

// Fills the box through its setters, not key by key, so a dialog has to notice the change from the
// widget's signals or its contents.
void wpisz(QWidget* w, const QString& t)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(t);
        // setText does not emit editingFinished; Qt sends that on Enter or loss of focus. It is
        // emitted by hand so that handlers waiting for it run.
        emit e->editingFinished();
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // A box with a fixed list ignores the text and moves to another entry: from 1 to 0, from
        // anything else to 1. It therefore needs at least two entries.
        if (c->isEditable())
            c->setEditText(t);
        else
            c->setCurrentIndex(c->currentIndex() == 1 ? 0 : 1); // a choice, not a text
    } else {
        qobject_cast<QPlainTextEdit*>(w)->setPlainText(t);
    }
}

// One dialog of the table: how it is opened as its opener leaves it, the box typed into (with a text its
// save takes), its "Anuluj", and the table its save stores a row in (none: printed, never stored).
struct Dialog
{
    const char* nazwa;
    // A null here also selects the other question and its answers in the test, and ends the row
    // before the saving step.
    const char* tabela;
    // Called up to three times for one row, so it must work again after an earlier dialog was
    // closed. It returns the dialog already shown.
    std::function<QDialog*()> otworz;
    // Takes the dialog as an argument because a new opening may be a new object. The casts in the
    // table are unchecked, so pole and anuluj must name the type that otworz of the same row
    // returns.
    std::function<QWidget*(QDialog*)> pole;
    QString wpis;
    std::function<QAbstractButton*(QDialog*)> anuluj;
};

class PracaNiezapisana : public dokumenty::Dokumenty
{
protected:
    void TearDown() override
    {
        // These dialogs were built on okno, so they go while it still exists. A Qt parent deletes
        // its children, and a pointer still held here after that would delete the dialog a second
        // time.
        otwarte.clear();
        // The accounting note is opened by reference and is not held in otwarte, so it is looked
        // up under the window. If no test opened it, findChild gives null and the delete does
        // nothing.
        if (okno)
            delete okno->findChild<Tnotaksg*>();
        Dokumenty::TearDown();
    }
    // Takes ownership until TearDown and hands back a plain pointer. The tests ask isVisible()
    // after closing, so the object has to outlive its own closing.
    template <class D> D* nowy(std::unique_ptr<D> d)
    {
        D* w = d.get();
        otwarte.push_back(std::move(d));
        return w;
    }
    // A table name cannot be bound as an SQL parameter, so it is pasted into the text. Pass only
    // the literals from the table of dialogs, and never null.
    int wiersze(const char* tabela)
    {
        return val(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela).toUtf8()).toInt();
    }

    // Nothing is opened while the table is built; each row opens its dialog when otworz is called.
    // The lambdas refer to the fixture and to the tab itself, so they stay valid after the return,
    // as long as the window lives.
    std::vector<Dialog> dialogi()
    {
        TTabKartoteki& kartoteki = Zakladka<TTabKartoteki>(*okno);
        return {
            {"Nota księgowa", "NOTYKSG",
             [this] {
                 Tnotaksg& n = NotaKsiegowaOkna(*okno);
                 n.show();
                 return static_cast<QDialog*>(&n);
             },
             [](QDialog* d) { return static_cast<Tnotaksg*>(d)->ComboBox2; }, QStringLiteral("KLIENT"),
             [](QDialog* d) { return static_cast<Tnotaksg*>(d)->btnZamknij; }},
            {"Nota korygująca", "FAKTURY_NOTY",
             [this] {
                 TForm_Nota& n = Korekty(*okno).FormaNoty();
                 // EXPECT is used because ASSERT_TRUE contains a bare return, which does not
                 // compile in a lambda that returns a pointer.
                 EXPECT_TRUE(n.btnNewClick(QStringLiteral("1/06/2024")));
                 n.show();
                 return static_cast<QDialog*>(&n);
             },
             [](QDialog* d) { return static_cast<TForm_Nota*>(d)->DBMemo1; }, QStringLiteral("Ilość 12 szt."),
             [](QDialog* d) { return static_cast<TForm_Nota*>(d)->btnZamknij; }},
            {"Kontrahent", "KONTRAHENCI",
             [this, &kartoteki] {
                 auto* d = nowy(std::make_unique<Tn_kontr>(kartoteki, okno));
                 d->FormShow();
                 d->show();
                 return static_cast<QDialog*>(d);
             },
             [](QDialog* d) { return static_cast<Tn_kontr*>(d)->DB_Ident; }, QStringLiteral("NOWY"),
             [](QDialog* d) { return static_cast<Tn_kontr*>(d)->Panel1; }},
            {"Sprzedawca", "SPRZEDAWCY",
             [this, &kartoteki] {
                 auto* d = nowy(std::make_unique<Tn_kontr1>(kartoteki, okno));
                 d->FormShow();
                 d->show();
                 return static_cast<QDialog*>(d);
             },
             [](QDialog* d) { return static_cast<Tn_kontr1*>(d)->DB_Ident; }, QStringLiteral("DRUGA"),
             [](QDialog* d) { return static_cast<Tn_kontr1*>(d)->Panel1; }},
            {"Towar", "TOWARY",
             [this] {
                 auto* d = nowy(std::make_unique<TfrDodajTowar>(okno, 2));
                 d->FormShow();
                 d->show();
                 return static_cast<QDialog*>(d);
             },
             [](QDialog* d) { return static_cast<TfrDodajTowar*>(d)->edtIdent; }, QStringLiteral("T-1"),
             [](QDialog* d) { return static_cast<TfrDodajTowar*>(d)->pnlbtnAnuluj; }},
            {"KP", "KP",
             [this] {
                 // The cast is to a reference, so a service of another type throws std::bad_cast
                 // here instead of passing on a null.
                 auto* d = nowy(std::make_unique<TDlg_Kasa>(
                     *okno, dynamic_cast<PokojNotIKopert&>(*okno->Uslugi().dokumenty).WydrukKP(), okno));
                 d->PrzygotujKP();
                 d->show();
                 return static_cast<QDialog*>(d);
             },
             [](QDialog* d) { return static_cast<TDlg_Kasa*>(d)->ED_Wplata; }, QStringLiteral("100"),
             [](QDialog* d) { return static_cast<TDlg_Kasa*>(d)->btnZamknij; }},
            {"Faktura korygująca", "FAKTURY_KORYG",
             [this] {
                 auto* d =
                     nowy(std::make_unique<TForm_Faktury_Koryg>(okno, e(), &Korekty(*okno).WydrukKorekty()));
                 EXPECT_TRUE(d->NowaFakturaKoryg(QStringLiteral("1/06/2024")));
                 d->show();
                 return static_cast<QDialog*>(d);
             },
             [](QDialog* d) { return static_cast<TForm_Faktury_Koryg*>(d)->ED_Przyczyna; },
             QStringLiteral("Zwrot towaru"),
             [](QDialog* d) { return static_cast<TForm_Faktury_Koryg*>(d)->btnZamknij; }},
            {"Faktura eksportowa", "FAKTURY_EXPO",
             [this] {
                 TTabWystaw& t = Zakladka<TTabWystaw>(*okno);
                 t.CB_Sprzedawcy->setEditText(QStringLiteral("FIRMA"));
                 t.CB_Kontrahenci->setEditText(QStringLiteral("KLIENT"));
                 t.flaga_wydruku = false;
                 t.ED_Brutto->setText(QStringLiteral("123"));
                 // The row's dialog is opened three times. Emptying the table first keeps a single
                 // item with LP 1 instead of adding one more at each opening.
                 e()->DB2->execSql(QStringLiteral("DELETE FROM POZYCJE"));
                 // The amounts agree with each other and with the gross typed on the tab: 2 x 50 =
                 // 100 net, 23 % of it is 23, together 123.
                 e()->DB2->execSql(QStringLiteral(
                     "INSERT INTO POZYCJE (LP, NAZWA, ILOSC, VAT, JM, NETTO_JEDN, NETTO, KWOTAVAT, BRUTTO) "
                     "VALUES (1, 'Śruba', 2, '23', 'szt.', 50, 100, 23, 123)"));
                 // The item was written by SQL, past the dataset, which has to be read again to
                 // show it.
                 e()->pozycje->refresh();
                 t.FormaExpo().show();
                 return static_cast<QDialog*>(&t.FormaExpo());
             },
             [](QDialog* d) { return static_cast<TForm_Faktury_Expo*>(d)->DB_Miejsce_wyst; },
             QStringLiteral("Gdańsk"),
             [](QDialog* d) { return static_cast<TForm_Faktury_Expo*>(d)->btnZamknij; }},
            {"Wezwanie do zapłaty", nullptr,
             [this] {
                 PrzygotujWezwanie(*e());
                 QDialog* d = nowy(std::make_unique<TDlg_Wezwanie>(*okno, okno));
                 d->show();
                 return d;
             },
             [](QDialog* d) { return static_cast<TDlg_Wezwanie*>(d)->Memo1; },
             QStringLiteral("Proszę o wpłatę."),
             [](QDialog* d) { return static_cast<TDlg_Wezwanie*>(d)->btnZamknij; }},
            {"Wydanie towaru", nullptr,
             [this] {
                 QDialog* d = nowy(std::make_unique<TForm_Wydanie>(*okno, okno));
                 d->show();
                 return d;
             },
             [](QDialog* d) { return static_cast<QWidget*>(static_cast<TForm_Wydanie*>(d)->cbDrukowanie); },
             QStringLiteral("wybór"), [](QDialog* d) { return static_cast<TForm_Wydanie*>(d)->btnAnuluj; }},
        };
    }

    std::vector<std::unique_ptr<QDialog>> otwarte;
};

TEST_F(PracaNiezapisana, EveryDialogAsksBeforeDroppingTypedWorkOnEscCancelAndTheCloseButton)
{
    wybierz("1/06/2024");
    for (const Dialog& d : dialogi()) {
        SCOPED_TRACE(d.nazwa);
        // Counted once, before the first opening, so a row stored by merely opening or by dropping
        // the work would show in the later comparisons.
        const int przed = d.tabela ? wiersze(d.tabela) : 0;
        const QString pytanie = d.tabela ? Pytanie : PytanieBezZapisu;

        // Nothing typed: Esc closes without a question.
        QDialog* w = d.otworz();
        // Lets events queued by the opening run first, so that the clear below also removes any
        // message they raise.
        QCoreApplication::processEvents();
        boxes->clear();
        esc(d.pole(w));
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join('\n').toStdString();

        // Typed: Esc asks; going back keeps the dialog open with what was typed.
        w = d.otworz();
        QCoreApplication::processEvents();
        wpisz(d.pole(w), d.wpis);
        // Read back instead of compared with d.wpis, because a box with a fixed list never takes
        // that text.
        const QString wpisane = tekst(d.pole(w));
        boxes->clear();
        // Going back is Cancel in the question with saving and No in the one without.
        boxes->answer(d.tabela ? MessageButton::Cancel : MessageButton::No);
        esc(d.pole(w));
        // The whole list is compared, so a second message fails the test as much as a missing one.
        EXPECT_EQ(boxes->texts(), QStringList{pytanie});
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(tekst(d.pole(w)), wpisane);

        // "Anuluj" asks; dropping the work closes and stores nothing.
        boxes->clear();
        // The same dialog, still holding the typed text, is now dropped: No where saving is
        // offered, Yes where it is not.
        boxes->answer(d.tabela ? MessageButton::No : MessageButton::Yes);
        d.anuluj(w)->click();
        EXPECT_EQ(boxes->texts(), QStringList{pytanie});
        EXPECT_FALSE(w->isVisible());
        if (d.tabela)
            EXPECT_EQ(wiersze(d.tabela), przed);
        // With no table there is no save to test and nothing to count.
        if (!d.tabela)
            continue;

        // The close button asks; saving stores the work and closes, as saved, with no further question.
        w = d.otworz();
        QCoreApplication::processEvents();
        wpisz(d.pole(w), d.wpis);
        boxes->clear();
        boxes->answer(MessageButton::Yes);
        // Sends a close event, as the window's button does, so this goes in through closeEvent and
        // not through a key or a button of the form.
        w->close();
        QCoreApplication::processEvents();
        // value(0) gives an empty text when no message came, so a missing question fails the
        // comparison instead of reading past the list.
        EXPECT_EQ(boxes->texts().value(0), pytanie) << boxes->texts().join('\n').toStdString();
        EXPECT_FALSE(w->isVisible()) << boxes->texts().join('\n').toStdString();
        // Exactly one more row: the two earlier openings must have left none, and the save must
        // not store twice.
        EXPECT_EQ(wiersze(d.tabela), przed + 1);
    }
}

// The demand is printed, never stored: whatever of it was filled (a date, a tick, the rate, the footer) is
// asked about on Esc before it goes, and going back keeps it, also after the window manager showed the
// dialog again.
TEST_F(PracaNiezapisana, TheDemandAsksOnEscWhateverWasFilled)
{
    wybierz("1/06/2024");
    // Each entry changes one control of a fresh dialog, so every control has to raise the question
    // by itself. The dates move relative to the value shown, which makes them differ whatever day
    // the dialog opens with.
    const std::pair<const char*, std::function<void(TDlg_Wezwanie&)>> wpisy[] = {
        {"Termin uregulowania płatności",
         [](TDlg_Wezwanie& d) { d.DataPlatnosci->setDate(d.DataPlatnosci->date().addDays(3)); }},
        {"Ostateczne wezwanie", [](TDlg_Wezwanie& d) { d.chbOstateczneWezwanie->click(); }},
        {"Umieszczać informację o odsetkach", [](TDlg_Wezwanie& d) { d.checkLiczyc->click(); }},
        {"Odsetki",
         [](TDlg_Wezwanie& d) {
             d.ED_Odsetki->setFocus();
             // Selects the rate already in the box, so the typed digits replace it instead of
             // joining it.
             QTest::keyClick(d.ED_Odsetki, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(d.ED_Odsetki, QStringLiteral("11,25"));
         }},
        {"Liczone do dnia", [](TDlg_Wezwanie& d) { d.DataDo->setDate(d.DataDo->date().addDays(5)); }},
        {"Treść na stopce",
         [](TDlg_Wezwanie& d) { d.Memo1->setPlainText(QStringLiteral("Proszę o wpłatę.")); }},
    };
    // Inside the loop wpisz is the action of the entry and hides the function of the same name
    // above.
    for (const auto& [pole, wpisz] : wpisy) {
        SCOPED_TRACE(pole);
        PrzygotujWezwanie(*e());
        auto* d = nowy(std::make_unique<TDlg_Wezwanie>(*okno, okno));
        d->show();
        QCoreApplication::processEvents();
        wpisz(*d);
        // The window manager shows the dialog again (restored from minimised): what was typed stays.
        QShowEvent pokaz;
        // Marks the event as coming from the window system, which a dialog can tell from its own
        // show() by spontaneous(). QEvent has no public setter for this, hence the QtTest helper.
        QSpontaneKeyEvent::setSpontaneous(&pokaz);
        QCoreApplication::instance()->notify(d, &pokaz); // sendEvent would make it the program's own
        boxes->clear();
        boxes->answer(MessageButton::No);
        // Esc goes where the entry left the focus. If no box of this dialog has it, for instance
        // because the window was never activated, the footer memo takes the key.
        QWidget* fokus = QApplication::focusWidget() && d->isAncestorOf(QApplication::focusWidget())
                             ? QApplication::focusWidget()
                             : static_cast<QWidget*>(d->Memo1);
        QTest::keyClick(fokus, Qt::Key_Escape);
        EXPECT_EQ(boxes->texts(), QStringList{PytanieBezZapisu});
        EXPECT_TRUE(d->isVisible());
        // Closes the dialog before the next pass, since otwarte keeps the object until TearDown
        // and it would otherwise stay on screen beside the next one.
        boxes->answer(MessageButton::Yes);
        d->reject();
        EXPECT_FALSE(d->isVisible());
    }
}

} // namespace
