// The "PKPiR" tab: its wiring, its handlers and the opener of the VAT register dialog.

#include "reports/TabRejestry.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/IKartoteki.h"
#include "shell/IListyDokumentow.h"
#include "shell/Kontrolki.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "data/Numeracja.h"
#include "data/PoleceniaKsiegi.h"
#include "data/ZapisWTransakcji.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/system/Exception.h"
#include "platform/system/Formats.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/Events.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/NumberInput.h"
#include "reports/Dlg_Rej_Sprzed.h"
#include "reports/Dlg_Wykres.h"
#include "reports/OkresKsiegi.h"
#include "reports/PodgladRaportu.h"
#include "reports/QR_Listy.h"
#include "reports/QR_Rejestr.h"
#include "reports/QR_ZZakup.h"
#include "reports/QR_Zestawienie.h"
#include "reports/QR_ZestawienieKP.h"
#include "reports/QR_pkpir.h"
#include "shell/MainFaktury.h"

namespace {

bool zapytaj(const QString& tekst)
{
    // Only Yes gives true; any other way out of the box counts as a refusal, which the deletions
    // and the overwriting of an entry depend on.
    return k7::messageBox(QStringLiteral("Pytanie"), tekst, k7::MessageIcon::Question,
                          k7::MessageButton::Yes | k7::MessageButton::No,
                          k7::MessageButton::No) == k7::MessageButton::Yes;
}

void uwaga(const QString& tekst)
{
    k7::messageBox(QStringLiteral("Uwaga"), tekst, k7::MessageIcon::Warning, k7::MessageButton::Ok);
}

// Selects the item with this exact text; none (and an empty text) when the list has no such item.
void wybierzPozycje(QComboBox* c, const QString& tekst)
{
    // findText gives -1 for a missing item, and passing that on clears the selection. An editable
    // combo also has its text emptied, so a value from the previous entry cannot be mistaken for
    // this one's.
    const int i = c->findText(tekst, Qt::MatchExactly | Qt::MatchCaseSensitive);
    c->setCurrentIndex(i);
    if (i < 0 && c->isEditable())
        c->setEditText(QString());
}

} // namespace

TTabRejestry::TTabRejestry(TForm_MainFaktury& okno, QWidget* parent) : QWidget(parent), m_okno(okno)
{
    Buduj();
}

// The reports hold the window's data sets; they go first.
TTabRejestry::~TTabRejestry() = default;

QString TTabRejestry::DomyslneZdarzenie(bool zakup) const
{
    return zakup ? m_zdarzenieZakup : m_zdarzenieSprzedaz;
}

// Stores the text only; ComboBox3 and ComboBox5 are not moved to match it.
void TTabRejestry::UstawDomyslneZdarzenie(bool zakup, const QString& zdarzenie)
{
    (zakup ? m_zdarzenieZakup : m_zdarzenieSprzedaz) = zdarzenie;
}

void TTabRejestry::Polacz()
{
    PolaczListyKartotek();
    auto klik = [this](QToolButton* b, void (TTabRejestry::*h)(QObject*)) { k7::onClick(b, this, h); };
    klik(btnPKPiR, &TTabRejestry::btnPKPiRClick);
    klik(btn1, &TTabRejestry::btn1Click);
    klik(btn2, &TTabRejestry::btn2Click);
    klik(btn3, &TTabRejestry::btn3Click);
    klik(SpeedButton48, &TTabRejestry::SpeedButton48Click);
    klik(SpeedButton49, &TTabRejestry::SpeedButton49Click);
    klik(SpeedButton50, &TTabRejestry::SpeedButton50Click);
    klik(SpeedButton51, &TTabRejestry::SpeedButton51Click);
    klik(SpeedButton52, &TTabRejestry::SpeedButton52Click);
    klik(SpeedButton53, &TTabRejestry::SpeedButton53Click);
    klik(SpeedButton54, &TTabRejestry::SpeedButton54Click);
    klik(SpeedButton55, &TTabRejestry::SpeedButton55Click);
    klik(Button1, &TTabRejestry::Button1Click);
    // The "Faktury" tab's buttons that start this room's dialogs and summaries.
    if (IListyDokumentow* listy = m_okno.Uslugi().listy) {
        // The handlers are given no sender because these clicks come from another tab. The
        // callbacks keep a pointer to this tab, so it has to exist for as long as the list can
        // call them.
        listy->NaPrzycisk(PrzyciskListy::Rejestr, [this] { btnRejestrClick(nullptr); });
        listy->NaPrzycisk(PrzyciskListy::Zestawienie, [this] { Panel6Click(nullptr); });
        listy->NaPrzycisk(PrzyciskListy::Wykresy, [this] { btnWykresyClick(nullptr); });
    }
    k7::onChange(cbbPKPiROkres, this, &TTabRejestry::cbbPKPiROkresChange);
    k7::onChange(ComboBox3, this, &TTabRejestry::ComboBox3Change);
    k7::onChange(ComboBox5, this, &TTabRejestry::ComboBox5Change);
    k7::onChange(ComboBox6, this, &TTabRejestry::ComboBox6Change);
    // Leaving the amount, not each key typed, formats it.
    connect(Edit6, &QLineEdit::editingFinished, this,
            k7::events::bind(Edit6, this, &TTabRejestry::Edit6Exit));
    connect(DBGrid2, &k7::DataGrid::dblClicked, this,
            k7::events::bind(DBGrid2, this, &TTabRejestry::DBGrid2DblClick));
    // The lambdas adapt handlers that take only the key. It is passed by reference, so
    // DBGrid2KeyDown can change it for the grid.
    DBGrid2->setOnKeyPress(k7::events::bind(DBGrid2, this, [this](QChar& k) { DBGrid2KeyPress(k); }));
    DBGrid2->setOnKeyDown(
        k7::events::bind(DBGrid2, this, [this](int& k, Qt::KeyboardModifiers) { DBGrid2KeyDown(k); }));
}

// Reloads what other tabs may have changed, then shows the end of the book. Moving to the last
// entry comes after SpeedButton53Click because that call opens or refreshes Q_Ksiega; without a
// connection it returns early, hence the test for an open query.
void TTabRejestry::Aktywuj()
{
    m_okno.Uslugi().edytor->WczytajSprzedawcow(cbbPKPiRSprzedawca);
    kontrolki::wybierzJedyny(cbbPKPiRSprzedawca);
    m_okno.Uslugi().edytor->WczytajSprzedawcow(ComboBox6);
    m_okno.Uslugi().edytor->WczytajKontrahentow(ComboBox7);
    btn3Click(btn3);
    SpeedButton53Click(SpeedButton53);
    if (m_okno.Engine && m_okno.Engine->Q_Ksiega->isActive())
        m_okno.Engine->Q_Ksiega->last();
}

// The grids can be bound only once the data module exists, and the entry form is filled only after
// connecting, since its proposed number is read from the database.
void TTabRejestry::Zdarzenie(TPokoj::Etap etap)
{
    switch (etap) {
    case TPokoj::Etap::PoUtworzeniuModulu:
        dbgrdZdarzenia->setDataSource(m_okno.Engine->dsZdarzenia);
        dbgrdZdarzenia->setColumns(
            {k7::GridColumn(QStringLiteral("IDENT"), QStringLiteral("Identyfikator"), 320)});
        // Events are typed straight into this grid: btn1Click only appends a row and leaves its
        // text to be entered here.
        dbgrdZdarzenia->setReadOnly(false);
        DBGrid2->setDataSource(m_okno.Engine->dsKsiega);
        DBGrid2->setColumns(
            {k7::GridColumn(QStringLiteral("NR_KSIEGA"), QStringLiteral("Numer wpisu"), 110),
             k7::GridColumn(QStringLiteral("DATA_WYST"), QStringLiteral("Data wystawienia"), 110),
             k7::GridColumn(QStringLiteral("ID_SPRZEDAWCY"), QStringLiteral("Sprzedawca"), 140),
             k7::GridColumn(QStringLiteral("ID_KONTRAHENTA"), QStringLiteral("Kontrahent"), 140),
             k7::GridColumn(QStringLiteral("NR_DOKUMENTU"), QStringLiteral("Dokument"), 120),
             k7::GridColumn(QStringLiteral("KWOTA"), QStringLiteral("Kwota"), 100),
             k7::GridColumn(QStringLiteral("KOL"), QStringLiteral("Kolumna"), 60),
             k7::GridColumn(QStringLiteral("ZDARZENIE"), QStringLiteral("Zdarzenie"), 240)});
        break;
    case TPokoj::Etap::PoPolaczeniu:
        // A new KPiR entry.
        SpeedButton55Click(nullptr);
        break;
    default:
        break;
    }
}

void TTabRejestry::cbbPKPiROkresChange(QObject*)
{
    const int i = cbbPKPiROkres->currentIndex();
    if (i < 0)
        return;
    // When dzisiajPKPiR is set it supplies the day the periods are counted from; otherwise the
    // system date does.
    const QDate dzis = dzisiajPKPiR ? dzisiajPKPiR() : QDate::currentDate();
    // The combo index is cast directly to OkresKsiegi, so the items must stand in the order of the
    // enumeration. A choice for which OkresPKPiR gives no range leaves both dates as they were.
    if (const auto okres = OkresPKPiR(static_cast<OkresKsiegi>(i), dzis)) {
        dtpPKPiR1->setDate(okres->first);
        dtpPKPiR2->setDate(okres->second);
    }
    dtpPKPiR1->setEnabled(true);
    dtpPKPiR2->setEnabled(true);
}

void TTabRejestry::btnPKPiRClick(QObject*)
{
    try {
        // Created at the first click and reused afterwards, so everything that differs between two
        // printouts has to be set again below.
        if (!QR_pkpir)
            QR_pkpir = std::make_unique<TQR_pkpir>(*m_okno.Engine);
        ParametryKsiegi p;
        p.sprzedawca = cbbPKPiRSprzedawca->currentText();
        // The button takes no focus: a date still being typed is read here.
        if (!k7::acceptTypedDate(dtpPKPiR1) || !k7::acceptTypedDate(dtpPKPiR2))
            return;
        p.odKiedy = dtpPKPiR1->date();
        p.doKiedy = dtpPKPiR2->date();
        // Without the list service corrections are left out, the same as with the option off.
        p.uwzgledniajKorekty = m_okno.Uslugi().listy && m_okno.Uslugi().listy->UwzgledniajKorekty();
        // The rows and the title page flag have to be in place before PoliczStrony is called,
        // because it counts both.
        QR_pkpir->wczytajKsiege(p);
        QR_pkpir->UstawStroneTytulowa(CheckBox1->isChecked(), p.odKiedy, p.doKiedy);
        // The count that preparing the report would measure, known without a generation of its own.
        QR_pkpir->liczbaStron = QR_pkpir->PoliczStrony();
        // Lives until the end of the try block, so its destructor runs whether the preview returns
        // or throws.
        OtwartyPodglad podglad(m_okno);
        QR_pkpir->licznikWierszy = 0;
        QR_pkpir->QuickRep1.preview();
    } catch (...) {
        // The book is not shown; nothing to say.
    }
}

// The table is opened on demand, so an event can be added even before the list has been shown.
// Nothing is posted here; the new row waits for its text.
void TTabRejestry::btn1Click(QObject*)
{
    k7::db::Table& Z = *m_okno.Engine->Zdarzenia;
    if (!Z.isActive())
        Z.open();
    Z.append();
}

void TTabRejestry::btn2Click(QObject*)
{
    k7::db::Table& Z = *m_okno.Engine->Zdarzenia;
    if (!Z.isActive() || Z.isEmpty())
        return;
    if (zapytaj(QStringLiteral("Czy na pewno usunąć wybraną pozycję ?")))
        Z.remove();
}

// Brings the event grid up to date and then the three combos that offer the same events. Does
// nothing until the data module exists and is connected, so Aktywuj may call it at any time.
void TTabRejestry::btn3Click(QObject*)
{
    if (!m_okno.Engine || !m_okno.Engine->DB->isConnected())
        return;
    k7::db::Table& Z = *m_okno.Engine->Zdarzenia;
    if (Z.isActive())
        Z.refresh();
    else
        Z.open();
    m_okno.Uslugi().edytor->WczytajZdarzenia(ComboBox3);
    m_okno.Uslugi().edytor->WczytajZdarzenia(ComboBox5);
    m_okno.Uslugi().edytor->WczytajZdarzenia(ComboBox9);
}

void TTabRejestry::ComboBox3Change(QObject*)
{
    // Kept apart from the combo, so DomyslneZdarzenie can answer without reading the widget.
    m_zdarzenieSprzedaz = ComboBox3->currentText();
}

void TTabRejestry::ComboBox5Change(QObject*)
{
    m_zdarzenieZakup = ComboBox5->currentText();
}

// Prepares the form for a new entry. Each list is loaded before its default is put in, so that
// loading cannot disturb the text just set; without the directory service the contractor is left
// empty.
void TTabRejestry::SpeedButton55Click(QObject*)
{
    m_okno.Uslugi().edytor->WczytajKontrahentow(ComboBox7);
    ComboBox7->setEditText(m_okno.Uslugi().kartoteki ? m_okno.Uslugi().kartoteki->UlubionyKontrahent()
                                                     : QString());
    m_okno.Uslugi().edytor->WczytajSprzedawcow(ComboBox6);
    ComboBox6->setEditText(m_okno.Uslugi().edytor->DomyslnySprzedawca());
    // Called directly so that the proposed number in Edit4 belongs to the seller just filled in.
    ComboBox6Change(ComboBox6);
    Edit5->clear();
    DateTimePicker6->setDate(QDate::currentDate());
}

// Proposes the next entry number by following the seller to its numbering row and formatting
// NR_PKPIR with that row's FORMAT and the issue date from the document editor's header. If a step
// finds nothing, as with a seller name only half typed, Edit4 is left alone.
void TTabRejestry::ComboBox6Change(QObject*)
{
    try {
        if (!m_okno.Engine || !m_okno.Engine->DB->isConnected())
            return;
        k7::db::Table& S = *m_okno.Engine->Sprzedawcy;
        k7::db::Table& N = *m_okno.Engine->Numeracje;
        if (!S.isActive())
            S.open();
        if (!N.isActive())
            N.open();
        if (!S.locate(QStringLiteral("IDENT"), ComboBox6->currentText()))
            return;
        // Besides finding the counter, this leaves Numeracje on the seller's row, and
        // SpeedButton54Click later takes ID_NUMERACJI from the current row of that table.
        if (!N.locate(QStringLiteral("ID_NUMERACJI"), S.fieldByName(QStringLiteral("ID_NUMERACJI"))->value()))
            return;
        Edit4->setText(numer_faktury(N.fieldByName(QStringLiteral("NR_PKPIR"))->asInteger(),
                                     m_okno.Uslugi().edytor->Naglowek().dataWystawienia,
                                     N.fieldByName(QStringLiteral("FORMAT"))->asString()));
    } catch (...) {
        // The proposal stays as it was.
    }
}

void TTabRejestry::Edit6Exit(QObject*)
{
    const QString t = Edit6->text();
    if (t.isEmpty())
        return;
    double v = 0;
    // Text that is no number is left as typed, and SpeedButton54Click refuses it when saving; a
    // valid 12 is rewritten with two decimals.
    if (k7::tryReadTypedNumber(t, v))
        Edit6->setText(k7::formatFloat(QStringLiteral("0.00"), v));
}

// Saves the form as one book entry. Seller, contractor, amount and number are checked in that
// order and each check can end the save, so nothing is written until all have passed. The fields
// are never cleared here, which lets the user correct them and try again.
void TTabRejestry::SpeedButton54Click(QObject*)
{
    TForm_Engine_FireBird& E = *m_okno.Engine;
    k7::db::Table& S = *E.Sprzedawcy;
    k7::db::Table& K = *E.Kontrahenci;
    k7::db::Query& Q = *E.Q_Ksiega;
    k7::db::Table& N = *E.Numeracje;
    // The lookups below need open data sets, and the book may not have been opened yet if the tab
    // was never shown with a connection.
    for (k7::db::DataSet* d : std::initializer_list<k7::db::DataSet*>{&S, &K, &Q, &N})
        if (!d->isActive())
            d->open();
    if (!S.locate(QStringLiteral("IDENT"), ComboBox6->currentText())) {
        uwaga(QStringLiteral("Nie znaleziono sprzedawcy w bazie danych."));
        return;
    }
    if (!K.locate(QStringLiteral("IDENT"), ComboBox7->currentText())) {
        uwaga(QStringLiteral("Nie znaleziono kupujacego w bazie danych."));
        return;
    }
    // The amount first: one that is no number stops the save before anything is asked or written.
    double kwota = 0;
    // An empty amount is accepted and saved as 0; only text that readNumber cannot read stops the
    // save.
    if (!Edit6->text().isEmpty() && !k7::readNumber(Edit6, QStringLiteral("Kwota"), kwota))
        return;
    const QString numer = Edit4->text();
    // The answer is used twice: it decides whether to ask about replacing, and it tells
    // ZapiszWpisKsiegi that the number is already in the book.
    const bool istnieje = Q.locate(QStringLiteral("NR_KSIEGA"), numer);
    if (istnieje && !zapytaj(QStringLiteral("Wpis o podanym numerze już istnieje, czy chcesz zastąpić?")))
        return;
    // The values are matched by position, so their order must follow the declaration of
    // WpisKsiegi. With no column selected in ComboBox10 an empty code is stored.
    const WpisKsiegi wpis{numer,
                          ComboBox6->currentText(),
                          ComboBox7->currentText(),
                          Edit5->text(),
                          kwota,
                          DateTimePicker6->date(),
                          ComboBox9->currentText(),
                          ComboBox10->currentIndex() < 0 ? QString() : ComboBox10->currentText()};
    // The numbering id is passed only when Numeracje has a current row (recNo above 0); otherwise
    // an empty QVariant goes in its place.
    try {
        // The entry and the raised counter go in together, or neither does. A row another workstation held
        // past the lock timeout, or changed meanwhile, is told naming the entry.
        ZapiszWpisKsiegi(*E.DB, wpis, istnieje, N.recNo() > 0 ? N.fieldByName(QStringLiteral("ID_NUMERACJI"))->value()
                                                              : QVariant(),
                         QStringLiteral(
                             "Wpis nie został zapisany i pozostaje w oknie; odśwież dane i zapisz go ponownie."));
    } catch (const OdmowaZapisu& odmowa) {
        // Both sets are read again before the message, so the user decides about a second attempt
        // with the current data on screen.
        N.refresh();
        Q.refresh();
        uwaga(odmowa.tekst);
        return;
    } catch (const std::exception& e) {
        N.refresh();
        Q.refresh();
        k7::showException(e);
        return;
    }
    N.refresh();
    Q.refresh();
    // Puts the cursor on the entry just saved, since its place in the refreshed list need not be
    // where the cursor was.
    Q.locate(QStringLiteral("NR_KSIEGA"), numer);
}

// Copies the current entry into the form for editing. Saving it under the same number makes
// SpeedButton54Click find that number and ask before replacing; changing Edit4 first to an unused
// number adds a new entry.
void TTabRejestry::Button1Click(QObject*)
{
    k7::db::Query& Q = *m_okno.Engine->Q_Ksiega;
    if (!Q.isActive() || Q.isEmpty())
        return;
    auto tekst = [&](const char* n) { return QString(Q.fieldByName(QLatin1String(n))->asString()); };
    Edit4->setText(tekst("NR_KSIEGA"));
    wybierzPozycje(ComboBox6, tekst("ID_SPRZEDAWCY"));
    wybierzPozycje(ComboBox7, tekst("ID_KONTRAHENTA"));
    Edit5->setText(tekst("NR_DOKUMENTU"));
    Edit6->setText(k7::floatToStr(Q.fieldByName(QStringLiteral("KWOTA"))->asFloat()));
    DateTimePicker6->setDate(Q.fieldByName(QStringLiteral("DATA_WYST"))->value().toDate());
    // Set as text and not by selection, so an event since removed from the list is still shown; a
    // seller, contractor or column missing from its combo comes out empty.
    ComboBox9->setEditText(tekst("ZDARZENIE"));
    wybierzPozycje(ComboBox10, tekst("KOL"));
}

void TTabRejestry::DBGrid2DblClick(QObject* Sender)
{
    Button1Click(Sender);
}

void TTabRejestry::DBGrid2KeyPress(QChar& Key)
{
    // Character 13 is Enter, which acts like a double click on the row.
    if (Key == QChar(13))
        Button1Click(DBGrid2);
}

void TTabRejestry::DBGrid2KeyDown(int& Key)
{
    if (Key == 46) { // Delete
        // Zeroed before the question is asked, so the grid gets the key back as already handled.
        Key = 0;
        SpeedButton52Click(DBGrid2);
    }
}

// This and the next three handlers move only within an open query; a closed one is left closed and
// the click does nothing.
void TTabRejestry::SpeedButton48Click(QObject*)
{
    if (m_okno.Engine->Q_Ksiega->isActive())
        m_okno.Engine->Q_Ksiega->first();
}

void TTabRejestry::SpeedButton49Click(QObject*)
{
    if (m_okno.Engine->Q_Ksiega->isActive())
        m_okno.Engine->Q_Ksiega->prior();
}

void TTabRejestry::SpeedButton50Click(QObject*)
{
    if (m_okno.Engine->Q_Ksiega->isActive())
        m_okno.Engine->Q_Ksiega->next();
}

void TTabRejestry::SpeedButton51Click(QObject*)
{
    if (m_okno.Engine->Q_Ksiega->isActive())
        m_okno.Engine->Q_Ksiega->last();
}

void TTabRejestry::SpeedButton52Click(QObject*)
{
    k7::db::Query& Q = *m_okno.Engine->Q_Ksiega;
    if (!Q.isActive() || Q.isEmpty())
        return;
    if (!zapytaj(QStringLiteral("Czy na pewno usunąć wybraną pozycję?")))
        return;
    try {
        // The entry is removed by its number through UsunWpisKsiegi, not through the query's
        // cursor, so the grid shows the change only after the refresh below. That refresh also
        // follows a refusal, bringing back the row as the database holds it.
        UsunWpisKsiegi(*m_okno.Engine->DB, Q.fieldByName(QStringLiteral("NR_KSIEGA"))->asString());
    } catch (const OdmowaZapisu& odmowa) {
        uwaga(odmowa.tekst);
    }
    Q.refresh();
}

void TTabRejestry::SpeedButton53Click(QObject*)
{
    if (!m_okno.Engine || !m_okno.Engine->DB->isConnected())
        return;
    k7::db::Query& Q = *m_okno.Engine->Q_Ksiega;
    // An open query is refreshed and not reopened; a closed one is opened, which is how the book
    // first gets its rows when the tab is activated.
    if (Q.isActive())
        Q.refresh();
    else
        Q.open();
}

void TTabRejestry::btnRejestrClick(QObject*)
{
    // Without the list service this is -1, which the next test turns away. The callback for
    // corrections below can therefore use that service without checking it again.
    const int lista = m_okno.Uslugi().listy ? m_okno.Uslugi().listy->PokazanaLista() : -1;
    if (lista != 0 && lista != 5)
        return;
    try {
        if (!Dlg_Rej_Sprzed) {
            // The dialog reaches the window through these callbacks, so it asks for lists and
            // options when it needs them and does not keep values copied at its creation.
            UstawieniaRejestru u;
            u.wczytajSprzedawcow = [this](QComboBox* c) { m_okno.Uslugi().edytor->WczytajSprzedawcow(c); };
            u.wczytajKontrahentow = [this](QComboBox* c) { m_okno.Uslugi().edytor->WczytajKontrahentow(c); };
            u.uwzgledniajKorekty = [this] { return m_okno.Uslugi().listy->UwzgledniajKorekty(); };
            u.podgladOtwarty = [this](bool on) { m_okno.podglad_otwarty = on; };
            Dlg_Rej_Sprzed = std::make_unique<TDlg_Rej_Sprzed>(*m_okno.Engine, u, this);
        }
        // The dialog is kept between clicks, so the list and the dates are set at each opening; it
        // may last have been used for the other list.
        Dlg_Rej_Sprzed->UstawListe(lista);
        // A VAT register is kept by the month: the current one, from its first to its last day.
        const QDate dzis = QDate::currentDate();
        // daysInMonth gives the true last day, so the range for February 2024 would end on the
        // 29th.
        Dlg_Rej_Sprzed->DTP_OdKiedy->setDate(QDate(dzis.year(), dzis.month(), 1));
        Dlg_Rej_Sprzed->DTP_DoKiedy->setDate(QDate(dzis.year(), dzis.month(), dzis.daysInMonth()));
        Dlg_Rej_Sprzed->exec();
    } catch (...) {
    }
}
