/*
 * Runs the dialog that writes or edits one correcting note to an invoice, then previews or prints
 * it. A note comes in either as a new row, prepared by btnNewClick() before the window is shown,
 * or as the stored one on which the notes list stands, read by FormShow(). Either way the bound
 * controls edit a single pending row in m_nota, which cannot be posted; btnZapiszClick() hands its
 * values to ZapiszNoteKorygujaca() and then reloads what was stored. The flags nowa_nota and
 * zapisana_wczesniej, with numer_noty and numer_zapisany, decide whether the number may still
 * follow the date. Two free functions at the end load the report and show or print it.
 */
#include "corrections/Form_Nota.h"

#include "common/NazwaStrony.h"
#include "common/NumerDokumentu.h"
#include "common/Util.h"
#include "corrections/QR_Nota.h"
#include "data/BledyPolaczenia.h"
#include "data/DB_Engine_FireBird.h"
#include "data/PoleceniaNot.h"
#include "data/RepozytoriumDokumentow.h"
#include "data/TozsamoscDokumentu.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/system/Exception.h"
#include "platform/system/Printers.h"
#include "platform/widgets/DataEdit.h"
#include "platform/widgets/DataMemo.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/Events.h"
#include "platform/widgets/MessageService.h"
#include "printouts/DrukarkaWydruku.h"
#include "printouts/PlikPdf.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/IUstawieniaProgramu.h"
#include "shell/MainFaktury.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Uwaga = QStringLiteral("Uwaga");

// Reads from the row the set currently stands on, so a caller must locate or open the right row
// first.
QString pole(const k7::db::DataSet& t, const char* nazwa)
{
    return t.fieldByName(QLatin1String(nazwa))->asString();
}

// Runs a handler as the window's last guard: a failure is reported, never left to the event loop.
template <typename F> void strzez(QObject* okno, const char* origin, F&& f)
{
    // Only exceptions derived from std::exception stop here; one of another type would pass
    // through.
    try {
        f();
    } catch (const std::exception& blad) {
        ObslugaWyjatku(okno, QLatin1String(origin), blad, true);
    }
}

} // namespace

TForm_Nota::TForm_Nota(TForm_MainFaktury& okno, TQR_Nota* wydruk, QWidget* owner)
    : QDialog(owner), m_okno(okno), m_wydruk(wydruk)
{
    setObjectName(QStringLiteral("Form_Nota"));
    setWindowTitle(QStringLiteral("Nota korygująca"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* uklad = new QVBoxLayout(this);
    auto* naglowek = new QGridLayout();
    naglowek->setHorizontalSpacing(8);
    Label7 = new QLabel(QStringLiteral("Nowa nota"), this);
    QFont gruba = Label7->font();
    gruba.setBold(true);
    Label7->setFont(gruba);
    Label7->setStyleSheet(QStringLiteral("color: #b00000"));
    Label7->setVisible(false);
    DB_Nr_faktury = new k7::DataEdit(this);
    DB_Nr_faktury->setReadOnly(true);
    edt_Nr_noty = new QLineEdit(this);
    DB_Nr_noty = new k7::DataEdit(this);
    // Bound to NR_NOTY but hidden: it only supplies the number that FormShow() copies to
    // edt_Nr_noty. The user types in that unbound box, so a typed number reaches the row only
    // after edt_Nr_notyExit() has checked it.
    DB_Nr_noty->setVisible(false);
    CB_Data = new k7::DateEdit(this);
    CB_Data->setCalendarPopup(true);
    CB_Data->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    naglowek->addWidget(new QLabel(QStringLiteral("Numer rachunku"), this), 0, 0);
    naglowek->addWidget(DB_Nr_faktury, 0, 1);
    naglowek->addWidget(new QLabel(QStringLiteral("Numer noty"), this), 0, 2);
    naglowek->addWidget(edt_Nr_noty, 0, 3);
    naglowek->addWidget(new QLabel(QStringLiteral("Data wystawienia noty"), this), 1, 2);
    naglowek->addWidget(CB_Data, 1, 3);
    naglowek->addWidget(Label7, 1, 0, 1, 2);
    naglowek->setColumnStretch(1, 1);
    naglowek->setColumnStretch(3, 1);
    uklad->addLayout(naglowek);

    // The numbering runs against the reading order: DBMemo2 is the upper box with the text to be
    // corrected (TRESCPRZED), DBMemo1 the lower one with the correct text (TRESCPO).
    DBMemo2 = new k7::DataMemo(this);
    DBMemo1 = new k7::DataMemo(this);
    for (k7::DataMemo* m : {DBMemo2, DBMemo1}) {
        m->setMaxLength(250);
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m->setTabChangesFocus(true);
        m->setMinimumHeight(110);
    }
    uklad->addWidget(new QLabel(QStringLiteral("Treść korygowana"), this));
    uklad->addWidget(DBMemo2);
    uklad->addWidget(new QLabel(QStringLiteral("Treść prawidłowa"), this));
    uklad->addWidget(DBMemo1);

    auto* wczytaj = new QGroupBox(QStringLiteral("Wczytaj"), this);
    auto* rzadWczytaj = new QHBoxLayout(wczytaj);
    BitBtn1 = new QPushButton(QStringLiteral("Sprzedawcę"), wczytaj);
    BitBtn2 = new QPushButton(QStringLiteral("Kontrahenta"), wczytaj);
    BitBtn3 = new QPushButton(QStringLiteral("Towar"), wczytaj);
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3})
        rzadWczytaj->addWidget(b);
    uklad->addWidget(wczytaj);

    auto* przyciski = new QHBoxLayout();
    checkZapisz = new QCheckBox(QStringLiteral("zapisz po wydruku"), this);
    checkZapisz->setChecked(true);
    przyciski->addWidget(checkZapisz);
    przyciski->addStretch(1);
    SpeedButton1 = new QPushButton(QStringLiteral("Podgląd"), this);
    SpeedButton2 = new QPushButton(QStringLiteral("Druk"), this);
    sbtnDrukujPDF = new QPushButton(QStringLiteral("PDF"), this);
    btnZapisz = new QPushButton(QStringLiteral("Zapisz"), this);
    btnZamknij = new QPushButton(QStringLiteral("Anuluj"), this);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in a
    // field would then click one of them, perhaps saving or printing by accident.
    for (QPushButton* b : {SpeedButton1, SpeedButton2, sbtnDrukujPDF, btnZapisz, btnZamknij}) {
        b->setAutoDefault(false);
        przyciski->addWidget(b);
    }
    uklad->addLayout(przyciski);
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3})
        b->setAutoDefault(false);
    setTabOrder(DBMemo2, DBMemo1);
    resize(560, 480);

    // FormCreate: the data-aware controls edit the window's own note row. The notes list never holds it,
    // so that turning to the list or refreshing it stores nothing; only "Zapisz" stores it, by its command.
    m_nota = std::make_unique<k7::db::Query>(
        e().DB, QStringLiteral("SELECT NR_NOTY, NR_FAKTURY, DATA_WYST, TRESCPRZED, TRESCPO FROM FAKTURY_NOTY "
                               "WHERE NR_NOTY = :NR"));
    m_nota->setName(QStringLiteral("Nota"));
    // An exception thrown before the post refuses it, so code that needs the row stored must go
    // through btnZapiszClick() and not call post() on this set.
    m_nota->setBeforePost([](k7::db::DataSet&) {
        throw k7::Exception(QStringLiteral("Nota jest zapisywana tylko przyciskiem „Zapisz”."));
    });
    m_zrodlo = std::make_unique<k7::db::DataSource>(m_nota.get());
    k7::db::DataSource* ds = m_zrodlo.get();
    DB_Nr_faktury->setDataSource(ds);
    DB_Nr_faktury->setDataField(QStringLiteral("NR_FAKTURY"));
    DB_Nr_noty->setDataSource(ds);
    DB_Nr_noty->setDataField(QStringLiteral("NR_NOTY"));
    DBMemo2->setDataSource(ds);
    DBMemo2->setDataField(QStringLiteral("TRESCPRZED"));
    DBMemo1->setDataSource(ds);
    DBMemo1->setDataField(QStringLiteral("TRESCPO"));

    k7::onClick(btnZamknij, this, [this] { btnZamknijClick(); });
    k7::onClick(btnZapisz, this, [this] { btnZapiszClick(); });
    k7::onClick(SpeedButton1, this, [this] { SpeedButton1Click(); });
    k7::onClick(SpeedButton2, this, [this] { SpeedButton2Click(); });
    k7::onClick(sbtnDrukujPDF, this, [this] { sbtnDrukujPDFClick(); });
    // These three handlers catch nothing themselves, so the guard is put around them here; the
    // saving and printing handlers have their own try block or guard inside.
    k7::onClick(BitBtn1, this, [this] { strzez(this, "BitBtn1Click()", [this] { BitBtn1Click(); }); });
    k7::onClick(BitBtn2, this, [this] { strzez(this, "BitBtn2Click()", [this] { BitBtn2Click(); }); });
    k7::onClick(BitBtn3, this, [this] { strzez(this, "BitBtn3Click()", [this] { BitBtn3Click(); }); });
    connect(CB_Data, &QDateEdit::dateChanged, this, k7::events::bind(CB_Data, this, [this] {
                strzez(this, "CB_DataChange()", [this] { CB_DataChange(); });
            }));
    // editingFinished comes on Enter as well as on loss of focus, also when the text has not
    // changed, so the handler must put up with repeated calls.
    connect(edt_Nr_noty, &QLineEdit::editingFinished, this,
            k7::events::bind(edt_Nr_noty, this, [this] { edt_Nr_notyExit(); }));
}

TForm_Nota::~TForm_Nota()
{
    // The controls are children of the dialog and outlive this body: QWidget's destructor deletes
    // them only after the members m_zrodlo and m_nota are gone. Unbinding them now keeps them from
    // holding a pointer to a destroyed data source.
    for (k7::DataMemo* m : {DBMemo1, DBMemo2})
        m->setDataSource(nullptr);
    for (k7::DataEdit* d : {DB_Nr_faktury, DB_Nr_noty})
        d->setDataSource(nullptr);
}

k7::db::DataSet& TForm_Nota::Nota() const
{
    return *m_nota;
}

// Replaces whatever the window's row held, so a pending edit must be stored or given up
// beforehand. With no note of that number the set is open but empty, which FormShow() tests before
// it starts an edit.
void TForm_Nota::WczytajNote(const QString& numer)
{
    k7::db::Query& q = *m_nota;
    q.close();
    q.paramByName(QStringLiteral("NR"))->setAsString(numer);
    q.open();
}

TForm_Engine_FireBird& TForm_Nota::e() const
{
    return *m_okno.Engine;
}

// Prepares a new note and must run before the window is shown, because FormShow() keeps the
// pending row only when nowa_nota is already set. The result tells the caller whether there is a
// row to show: false after a failed look-up or an exception before the row was complete.
bool TForm_Nota::btnNewClick(const QString& numerFaktury)
{
    bool rozpoczeta = false;
    try {
        TForm_Engine_FireBird& d = e();
        for (k7::db::Table* t : {d.Faktury, d.Sprzedawcy, d.Kontrahenci, d.Numeracje})
            if (!t->isActive())
                t->open();
        // 1-2. All four look-ups are attempted; one missing stops the start.
        bool jest = d.Faktury->locate(QStringLiteral("NR_FAKTURY"), numerFaktury);
        // The locate stands to the left of && so that it runs even when an earlier one failed;
        // with the operands swapped, the first miss would skip the rest.
        jest = d.Sprzedawcy->locate(QStringLiteral("IDENT"), pole(*d.Faktury, "ID_SPRZEDAWCY")) && jest;
        jest = d.Kontrahenci->locate(QStringLiteral("IDENT"), pole(*d.Faktury, "ID_KONTRAHENTA")) && jest;
        jest = d.Numeracje->locate(QStringLiteral("ID_NUMERACJI"),
                                   d.Sprzedawcy->fieldByName(QStringLiteral("ID_NUMERACJI"))->value()) &&
               jest;
        if (!jest) {
            k7::messageBox(
                Uwaga,
                QStringLiteral("Nie znaleziono faktury, sprzedawcy lub kontrahenta dla wybranej noty !"),
                k7::MessageIcon::Warning, k7::MessageButton::Ok);
            // close() goes through closeEvent(), where a window not yet visible asks nothing and
            // FormClose() drops any pending row.
            close();
            zapisana_wczesniej = false;
            return false;
        }
        // A note still open in the editor is dropped first.
        if (m_nota->state() != k7::db::DataSetState::Browse && m_nota->isActive())
            m_nota->cancel();

        // 3-4. The first free number from the counter; a pattern without a counter token gives the same
        // number for every counter, so the search stops there and the user types a free one.
        id_numeracji = d.Numeracje->fieldByName(QStringLiteral("ID_NUMERACJI"))->asInteger();
        wzor_noty = pole(*d.Numeracje, "FORMAT");
        licznik_noty = d.Numeracje->fieldByName(QStringLiteral("NRNOTYKOR"))->asInteger();
        const QDate dzis = QDate::currentDate();
        const auto zajety = [&d](const QString& numer) {
            return d.DB->selectValue(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_NOTY WHERE NR_NOTY = :NR"),
                                     {{QStringLiteral("NR"), numer}})
                       .toInt() > 0;
        };
        // The search starts at the stored counter itself, not one past it, so a number that was
        // proposed but never saved is offered again. For example, with the counter at 7 and notes
        // 7 and 8 present, the loop steps twice and ends with licznik_noty at 9.
        QString numer = numer_faktury(licznik_noty, dzis, wzor_noty);
        bool bezLicznika = false;
        while (zajety(numer)) {
            const QString nastepny = numer_faktury(licznik_noty + 1, dzis, wzor_noty);
            // The next number is compared before the counter moves, so a pattern without a counter
            // leaves licznik_noty as it was read. Without this test the loop would never end,
            // since each round would find the same number taken.
            if (nastepny == numer) {
                bezLicznika = true;
                break;
            }
            ++licznik_noty;
            numer = nastepny;
        }

        // 5. The counter of the number taken is stored at once. Another desk's save is waited for no longer
        // than the lock timeout; the refusal then says the note was not begun.
        UstawLicznikNumeracji(*d.DB, id_numeracji, QStringLiteral("NRNOTYKOR"), licznik_noty,
                              QStringLiteral("Nowa nota nie została rozpoczęta; spróbuj ponownie za chwilę."));
        d.Numeracje->refresh();
        // Later reads of Numeracje rely on its current row, so the numbering row is found again by
        // its key after the refresh.
        d.Numeracje->locate(QStringLiteral("ID_NUMERACJI"), id_numeracji);

        // 6-7. The new row stays pending in the window until the note is saved.
        WczytajNote(QString());
        k7::db::Query& noty = *m_nota;
        noty.append();
        noty.fieldByName(QStringLiteral("NR_FAKTURY"))->setAsString(pole(*d.Faktury, "NR_FAKTURY"));
        // Keeps the identity of the invoice as it was when the note was begun; btnZapiszClick()
        // passes it on with the new note if the row still names the same invoice.
        fakturaNoty = {pole(*d.Faktury, "NR_FAKTURY"),
                       d.Faktury->fieldByName(QStringLiteral("DATA_WYST"))->asDate(),
                       pole(*d.Faktury, "ID_KONTRAHENTA"), TozsamoscWiersza(*d.Faktury)};
        numer_noty = numer;
        numer_zapisany.clear();
        noty.fieldByName(QStringLiteral("NR_NOTY"))->setAsString(numer_noty);
        noty.fieldByName(QStringLiteral("DATA_WYST"))->setValue(dzis);
        nowa_nota = true;
        {
            // Setting the date from code must not count as a change by the user: CB_DataChange()
            // would run and could rewrite the number just chosen.
            const QSignalBlocker b(CB_Data);
            CB_Data->setDate(dzis);
        }
        Label7->setVisible(true);
        // Set before the warning about a taken number, because that note has been started all the
        // same: the window opens and the user types another number.
        rozpoczeta = true;
        if (bezLicznika)
            k7::messageBox(Uwaga,
                           QStringLiteral("Nota korygująca o numerze ") + numer +
                               QStringLiteral(" już istnieje!"),
                           k7::MessageIcon::Warning, k7::MessageButton::Ok);
    } catch (const std::exception& blad) {
        ObslugaWyjatku(this, QStringLiteral("btnNewClick()"), blad, true);
    }
    zapisana_wczesniej = false;
    return rozpoczeta;
}

void TForm_Nota::showEvent(QShowEvent* event)
{
    // A spontaneous show event comes from the window system, for example when a minimised window
    // is restored. Running FormShow() then would read the stored note again over the user's
    // unsaved changes.
    QDialog::showEvent(event);
    if (!event->spontaneous())
        strzez(this, "FormShow()", [this] { FormShow(); });
}

void TForm_Nota::FormShow()
{
    k7::db::Query& noty = *m_nota;
    if (!nowa_nota) {
        // The stored note the notes list stands on, read into the window's own row.
        numer_zapisany = pole(*e().Faktury_Noty, "NR_NOTY");
        WczytajNote(numer_zapisany);
        numer_noty = numer_zapisany;
        zapisana_wczesniej = false;
        Label7->setVisible(false);
        // The row goes into edit mode at once because CB_DataChange() ignores a date picked while
        // the set is only browsing. It also means that "Zapisz" finds a pending row and stores it
        // even if nothing was altered.
        if (noty.state() == k7::db::DataSetState::Browse && !noty.isEmpty())
            noty.edit();
    }
    edt_Nr_noty->setText(DB_Nr_noty->text());
    // Taken last, when the row and the number box are filled, so that loading the note is not
    // mistaken for the user's work when the window closes.
    m_praca.zapamietaj();
}

// Escape calls reject(), which in QDialog hides the window without a close event. Sending it
// through close() brings it to the same question about unsaved work as the other ways out.
// closeEvent() does not call the base version, which would call reject() again.
void TForm_Nota::reject()
{
    btnZamknijClick();
}

void TForm_Nota::btnZamknijClick()
{
    close();
}

void TForm_Nota::closeEvent(QCloseEvent* event)
{
    // A window never shown holds nothing typed.
    if (isVisible() && !m_praca.moznaZamknac([this] { return btnZapiszClick(); })) {
        event->ignore();
        return;
    }
    strzez(this, "FormClose()", [this] { FormClose(); });
    event->accept();
}

void TForm_Nota::FormClose()
{
    // Nothing of an unsaved note was written: dropping the pending row leaves no trace of it.
    k7::db::Query& noty = *m_nota;
    if (noty.state() != k7::db::DataSetState::Browse && noty.isActive())
        noty.cancel();
}

// Carries the picked date into the pending row and, for a new note whose number nobody has typed
// over, builds the number again from the same counter. A pattern containing the month therefore
// changes its month part while the counter part stays.
void TForm_Nota::CB_DataChange()
{
    k7::db::Query& noty = *m_nota;
    if (noty.state() == k7::db::DataSetState::Browse || !noty.isActive())
        return;
    noty.fieldByName(QStringLiteral("DATA_WYST"))->setValue(CB_Data->date());
    // A stored note keeps its number, and so does a number the user typed; a new note's proposed
    // number follows the date, and the box shows what will be stored.
    if (!nowa_nota || zapisana_wczesniej)
        return;
    // numer_noty changes together with the box, so when the user later leaves the box
    // edt_Nr_notyExit() sees equal texts and does not take the proposed number for a typed one.
    numer_noty = numer_faktury(licznik_noty, CB_Data->date(), wzor_noty);
    noty.fieldByName(QStringLiteral("NR_NOTY"))->setAsString(numer_noty);
    edt_Nr_noty->setText(numer_noty);
}

// Accepts a number typed by the user if no other note has it. On a clash the row and numer_noty
// keep the previous number, while the box keeps the typed text, selected for correction.
void TForm_Nota::edt_Nr_notyExit()
{
    const QString wpisany = edt_Nr_noty->text();
    if (wpisany == numer_noty)
        return;
    try {
        TForm_Engine_FireBird& d = e();
        k7::db::Query& noty = *m_nota;
        // The note's own stored number is no clash. If note 5 is changed to 6 and then back to 5,
        // the count would find the note itself, so the comparison comes first and skips the query.
        const bool zajety =
            wpisany != numer_zapisany &&
            d.DB->selectValue(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_NOTY WHERE NR_NOTY = :NR"),
                              {{QStringLiteral("NR"), wpisany}})
                    .toInt() > 0;
        if (zajety) {
            k7::messageBox(Uwaga,
                           QStringLiteral("Nota korygująca o numerze ") + wpisany +
                               QStringLiteral(" już istnieje!"),
                           k7::MessageIcon::Warning, k7::MessageButton::Ok);
            if (edt_Nr_noty->isEnabled() && edt_Nr_noty->isVisible()) {
                edt_Nr_noty->setFocus();
                edt_Nr_noty->selectAll();
            }
            return;
        }
        if (noty.state() == k7::db::DataSetState::Browse)
            noty.edit();
        noty.fieldByName(QStringLiteral("NR_NOTY"))->setAsString(wpisany);
        // Set only after the field took the value, so an exception there leaves numer_noty
        // matching the row.
        numer_noty = wpisany;
        // Here the flag means that the number is the user's own: from now on CB_DataChange()
        // stores a new date without touching it.
        zapisana_wczesniej = true;
    } catch (const std::exception&) {
        // The number stays as it was.
    }
}

// Puts the invoice, seller and customer tables on the rows belonging to this note. Copying company
// data and printing read those current rows, so they call this first and stop on false. Unlike in
// btnNewClick(), the first miss ends the search, as the later keys come from the invoice row.
bool TForm_Nota::UstawWiersze()
{
    TForm_Engine_FireBird& d = e();
    for (k7::db::Table* t : {d.Faktury, d.Sprzedawcy, d.Kontrahenci})
        if (!t->isActive())
            t->open();
    const QString faktura = pole(*m_nota, "NR_FAKTURY");
    bool jest = d.Faktury->locate(QStringLiteral("NR_FAKTURY"), faktura);
    jest = jest && d.Sprzedawcy->locate(QStringLiteral("IDENT"), pole(*d.Faktury, "ID_SPRZEDAWCY"));
    jest = jest && d.Kontrahenci->locate(QStringLiteral("IDENT"), pole(*d.Faktury, "ID_KONTRAHENTA"));
    if (!jest)
        k7::messageBox(
            Uwaga, QStringLiteral("Nie znaleziono faktury, sprzedawcy lub kontrahenta dla wybranej noty !"),
            k7::MessageIcon::Warning, k7::MessageButton::Ok);
    return jest;
}

// Adds lines below what both texts already hold, so the "Wczytaj" buttons can be used one after
// another. A field with "a" and "b" on two lines, given "c", ends with three lines.
void TForm_Nota::Dopisz(const QStringList& przed, const QStringList& po)
{
    k7::db::Query& noty = *m_nota;
    if (noty.state() == k7::db::DataSetState::Browse)
        noty.edit();
    const auto dopisz = [&noty](const char* nazwa, const QStringList& linie) {
        k7::db::Field* f = noty.fieldByName(QLatin1String(nazwa));
        QStringList tekst;
        // Splitting an empty text would yield one empty string and so a blank first line; an empty
        // field starts from an empty list instead.
        if (!f->asString().isEmpty())
            tekst = f->asString().split(QLatin1Char('\n'));
        tekst << linie;
        f->setAsString(tekst.join(QLatin1Char('\n')));
    };
    dopisz("TRESCPRZED", przed);
    dopisz("TRESCPO", po);
}

// Copies the seller's or the customer's details into both texts, so that the user only has to
// alter what was wrong. Nothing is added when the rows cannot be found.
void TForm_Nota::KopiujFirme(bool sprzedawca)
{
    if (!UstawWiersze())
        return;
    const k7::db::Table& t = sprzedawca ? *e().Sprzedawcy : *e().Kontrahenci;
    QStringList linie;
    linie << NazwaStrony(pole(t, "FIRMA"), pole(t, "NAZWISKO"));
    linie << pole(t, "ULICA") + QStringLiteral(", ") + pole(t, "KOD") + QLatin1Char(' ') +
                 pole(t, "MIEJSCOWOSC");
    QString ident;
    if (!pole(t, "NIP").isEmpty())
        ident = QStringLiteral("NIP: ") + pole(t, "NIP");
    if (!pole(t, "REGON").isEmpty())
        ident += QStringLiteral(" \u2022 REGON: ") + pole(t, "REGON");
    // The identifier, telephone and e-mail lines are added even when empty, so the block has five
    // lines before the bank details whatever data the company has.
    linie << ident;
    QString tel;
    if (!pole(t, "TELEFON").isEmpty())
        tel = QStringLiteral("tel. ") + pole(t, "TELEFON");
    if (!pole(t, "FAKS").isEmpty())
        tel += QStringLiteral(" \u2022 fax: ") + pole(t, "FAKS");
    linie << tel;
    linie << (pole(t, "EMAIL").isEmpty() ? QString() : QStringLiteral("e-mail: ") + pole(t, "EMAIL"));
    QStringList przed = linie;
    QStringList po = linie;
    if (!pole(t, "BANK").isEmpty()) {
        // With NR_RKU1 empty the other two parts are joined by a hyphen: "12" and "34" give "Nr
        // rachunku:12-34". Otherwise all three parts follow one another without a separator.
        const QString konto =
            pole(t, "NR_RKU1").isEmpty()
                ? QStringLiteral("Nr rachunku:") + pole(t, "NR_RKU2") + QLatin1Char('-') + pole(t, "NR_RKU3")
                : QStringLiteral("Nr rachunku:") + pole(t, "NR_RKU1") + pole(t, "NR_RKU2") +
                      pole(t, "NR_RKU3");
        // The seller's block as the program has always written it: no blank after "Bank:" in the text
        // to be corrected.
        przed << (sprzedawca ? QStringLiteral("Bank:") : QStringLiteral("Bank: ")) + pole(t, "BANK") << konto;
        po << QStringLiteral("Bank: ") + pole(t, "BANK") << konto;
    }
    Dopisz(przed, po);
}

void TForm_Nota::BitBtn1Click()
{
    KopiujFirme(true);
}

void TForm_Nota::BitBtn2Click()
{
    KopiujFirme(false);
}

// Puts the names of all the invoice's items, in LP order, into both texts. Q_noty belongs to the
// data module and gets new SQL here, so its earlier result is lost; the names are collected first
// and the query closed before the note is touched.
void TForm_Nota::BitBtn3Click()
{
    k7::db::Query& q = *e().Q_noty;
    q.close();
    q.setSql(QStringLiteral("SELECT NAZWA FROM WYST_POZYCJE WHERE NR_FAKTURY = :NR ORDER BY LP"));
    q.paramByName(QStringLiteral("NR"))->setAsString(pole(*m_nota, "NR_FAKTURY"));
    q.open();
    QStringList nazwy;
    for (q.first(); !q.eof(); q.next())
        nazwy << pole(q, "NAZWA");
    q.close();
    Dopisz(nazwy, nazwy);
}

// Stores the pending note and closes the window. True means the note is in the database; false
// means it was not stored and the window stays open, and closeEvent() uses that answer when the
// save was started by its question.
bool TForm_Nota::btnZapiszClick()
{
    // A date still being typed is taken, or refused by name, before any date is read.
    if (!k7::acceptTypedDates(this))
        return false;
    TForm_Engine_FireBird& d = e();
    k7::db::Query& noty = *m_nota;
    try {
        // Nothing pending: the note shown is the stored one (a new note is pending until its save's
        // commit went through).
        if (noty.state() == k7::db::DataSetState::Browse) {
            if (numer_zapisany.isEmpty())
                return false;
            // Nothing needs writing, so the current state is remembered and the window closes
            // without a question.
            m_praca.zapamietaj();
            close();
            return true;
        }
        // Copied out now because noty.cancel() below drops the row it comes from, while the
        // reload, the list and the status text still need the number.
        const QString numer = pole(noty, "NR_NOTY");
        // The note and its counter together, or neither; another desk's save is waited for no longer than
        // the lock timeout. The data set is not posted: a refusal or a failure leaves the note pending in
        // the editor with everything the user typed, and a try again stores it again.
        NotaKorygujaca nota{numer,
                            numer_zapisany,
                            {pole(noty, "NR_FAKTURY"), {}, {}},
                            noty.fieldByName(QStringLiteral("DATA_WYST"))->asDate(),
                            noty.fieldByName(QStringLiteral("TRESCPRZED"))->value(),
                            noty.fieldByName(QStringLiteral("TRESCPO"))->value(),
                            id_numeracji};
        if (nowa_nota) {
            nota.zapisany.clear();
            // Only for the invoice it was begun for, still stored, held until the commit.
            if (nota.faktura.numer == fakturaNoty.numer)
                nota.faktura = fakturaNoty;
        }
        try {
            // A refusal is an expected answer and is shown as a plain warning; other exceptions go
            // to the outer handler. Both leave before cancel(), which is what keeps the typed
            // text.
            ZapiszNoteKorygujaca(*d.DB, nota);
        } catch (const OdmowaZapisu& odmowa) {
            k7::messageBox(Uwaga, odmowa.tekst, k7::MessageIcon::Warning, k7::MessageButton::Ok);
            return false;
        }
        // The pending row gives way to the stored one, in the window and on the notes list.
        noty.cancel();
        // The note is already committed here, so reloading the views is run apart from the save:
        // trouble with it must not be reported as a note not stored.
        PoZapisie(this, QStringLiteral("btnZapiszClick()"), [&] {
            WczytajNote(numer);
            k7::db::Table& lista = *d.Faktury_Noty;
            // The list is refreshed only while it is open and browsing, so a row being edited
            // there is left alone.
            if (lista.isActive() && lista.state() == k7::db::DataSetState::Browse) {
                lista.refresh();
                lista.locate(QStringLiteral("NR_NOTY"), numer);
            }
        });
        numer_noty = numer;
        numer_zapisany = numer;
        m_okno.SetStatusPanel(2, QStringLiteral("Zapisano: nota korygująca nr %1").arg(numer));
        const bool nowa = nowa_nota;
        // From here on the note counts as stored, so a change of date no longer alters its number;
        // the local copy still tells that the numbering table needs a refresh.
        nowa_nota = false;
        zapisana_wczesniej = false;
        // Has to come before close(), whose closeEvent() would otherwise ask about work that has
        // just been saved.
        m_praca.zapamietaj();
        if (nowa)
            PoZapisie(this, QStringLiteral("btnZapiszClick()"), [&] { d.Numeracje->refresh(); });
        close();
        return true;
    } catch (const std::exception& blad) {
        ObslugaWyjatku(this, QStringLiteral("btnZapiszClick()"), blad, true);
        return false;
    }
}

void TForm_Nota::SpeedButton1Click()
{
    strzez(this, "SpeedButton1Click()", [this] {
        if (!m_wydruk || !UstawWiersze())
            return;
        PodgladNoty(m_okno, *m_wydruk, m_nota.get());
    });
}

void TForm_Nota::SpeedButton2Click()
{
    strzez(this, "SpeedButton2Click()", [this] {
        // 1. Saving first closes the window; the note printed is the one just stored.
        if (checkZapisz->isChecked() && m_nota->state() != k7::db::DataSetState::Browse)
            btnZapiszClick();
        // 2. The PDF printer once, when "PDF" asked for it; else the default printer.
        const bool pdf = m_okno.Uslugi().edytor->WydrukDoPdf();
        // The request for PDF is read and then cleared at once, before the step that can return
        // early, so a print given up halfway does not send the next ordinary one to PDF.
        m_okno.Uslugi().edytor->UstawWydrukDoPdf(false);
        const QString nazwa = DrukarkaTrybu(pdf ? m_okno.Uslugi().ustawienia->Ustawienia().drukarkaPDF
                                                : m_okno.Uslugi().ustawienia->Ustawienia().drukarka);
        if (!m_wydruk || !UstawWiersze())
            return;
        // 3-4. Two copies, always.
        DrukujNote(m_okno, *m_wydruk, nazwa, k7::Printers::isPdf(nazwa) || (pdf && nazwa.isEmpty()),
                   m_nota.get());
    });
}

void TForm_Nota::sbtnDrukujPDFClick()
{
    if (m_okno.Uslugi().ustawienia->Ustawienia().drukarkaPDF.isEmpty()) {
        k7::messageBox(QStringLiteral("Błąd!"),
                       QStringLiteral("Proszę wybrać drukarkę PDF w panelu Adminstracja"),
                       k7::MessageIcon::None, k7::MessageButton::Ok);
        return;
    }
    // Sets the request that SpeedButton2Click() reads and clears, so both buttons share one path
    // for saving, finding the rows and printing.
    m_okno.Uslugi().edytor->UstawWydrukDoPdf(true);
    SpeedButton2Click();
}

namespace {

// The note row given (the notes list's when none) and the rows the data module stands on, as the original.
void WczytajDoWydruku(TForm_MainFaktury& okno, TQR_Nota& wydruk, k7::db::DataSet* nota)
{
    wydruk.Wczytaj(*okno.Engine, okno.Uslugi().ustawienia->Ustawienia().papierFirmowy, nota);
    // The report object is used again from one run to the next, and printing leaves its caption at
    // "KOPIA", so each load starts from the original.
    wydruk.ORYGINAL.setCaption(QStringLiteral("ORYGINAŁ"));
}

} // namespace

void PodgladNoty(TForm_MainFaktury& okno, TQR_Nota& wydruk, k7::db::DataSet* nota)
{
    WczytajDoWydruku(okno, wydruk, nota);
    okno.podglad_otwarty = true;
    // The destructor takes back the preview state however Podglad() ends, by return or by
    // exception; otherwise the main window would go on believing that a preview is open.
    struct Koniec
    {
        TForm_MainFaktury& o;
        ~Koniec()
        {
            o.podglad_raport = nullptr;
            o.podglad_otwarty = false;
        }
    } koniec{okno};
    wydruk.Podglad();
}

// Produces the original and the copy from one load of the data. For PDF both captions go to a
// single call with one file; on paper the report runs once for each caption.
void DrukujNote(TForm_MainFaktury& okno, TQR_Nota& wydruk, const QString& drukarka, bool doPdf,
                k7::db::DataSet* nota)
{
    WczytajDoWydruku(okno, wydruk, nota);
    const QStringList kopie{QStringLiteral("ORYGINAŁ"), QStringLiteral("KOPIA")};
    if (doPdf) {
        const QString plik = WybierzPlikPdf(wydruk.TytulRaportu());
        // An empty path means that no file was chosen, and then nothing is written.
        if (!plik.isEmpty())
            wydruk.DrukujDoPdf(plik, kopie);
        return;
    }
    wydruk.UstawDrukarke(drukarka);
    for (const QString& napis : kopie) {
        // The caption must be set before each run, since it is all that tells the two printouts
        // apart.
        wydruk.ORYGINAL.setCaption(napis);
        wydruk.Drukuj();
    }
}
