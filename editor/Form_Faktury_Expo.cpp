/*
 * Edits, stores and prints an export invoice in a modal dialog filled from the main editor. On
 * opening, FormShow empties the working table pozycje_expo, copies the header values and lines in,
 * and decides whether the document is new; the number, counter, date and identity remembered then
 * steer the later save. DokumentDoWydruku turns widgets and grid into a Dokument for both printing
 * and saving, and btnZapiszClick adapts it and passes it to ZapiszDokumentEdytora. Closing goes
 * through closeEvent, which asks about unsaved work before FormClose releases the working table.
 */
#include "editor/Form_Faktury_Expo.h"

#include "common/NumerDokumentu.h"
#include "common/Util.h"
#include "data/BledyPolaczenia.h"
#include "data/DB_Engine_FireBird.h"
#include "data/Dokument.h"
#include "data/IStanEdytora.h"
#include "data/NumerySprzedazy.h"
#include "data/RepozytoriumDokumentow.h"
#include "data/TabelaStawek.h"
#include "data/TozsamoscDokumentu.h"
#include "data/ZapisEdytora.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/dataset/TransactionGuard.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Exception.h"
#include "platform/system/Formats.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/GridColumns.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/NumberInput.h"
#include "printouts/DrukDokumentu.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/IUstawieniaProgramu.h"
#include "shell/Kontrolki.h"
#include "shell/MainFaktury.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace kontrolki;

namespace {

const QString Uwaga = QStringLiteral("Uwaga");

// Runs a handler as the window's last guard: a failure is reported, never left to the event loop.
template <typename F> void strzez(QObject* okno, const char* origin, F&& f)
{
    try {
        f();
    } catch (const std::exception& blad) {
        ObslugaWyjatku(okno, QLatin1String(origin), blad, true);
    }
}

// The field is used without a check, so nazwa has to be a field the data set really has.
QString wartosc(const k7::db::DataSet& t, const char* nazwa)
{
    return t.fieldByName(QLatin1String(nazwa))->asString();
}

// Sets the text with the box's signals blocked, so the change handlers do not run. A caller that
// needs their effect calls them itself, as FormShow does for the two groups.
void ustawTekst(QComboBox* c, const QString& tekst)
{
    const QSignalBlocker b(c);
    wybierzTekst(c, tekst);
}

// Stricter than the conversion alone: "14" is accepted, while "" and " 14" are refused. For " 14"
// n is already set to 14 although the result is false, so n may be used only after a true result.
bool liczba(const QString& tekst, int& n)
{
    bool ok = false;
    n = tekst.trimmed().toInt(&ok);
    return ok && !tekst.isEmpty() && !tekst.front().isSpace() && !tekst.back().isSpace();
}

// The grid's lines as a document's. A save stores the texts as typed (empty ones empty) and numbers the
// lines by their place; a print trims the texts and numbers by its place only a line added in the grid,
// which has no number yet.
std::vector<PozycjaDokumentu> PozycjeSiatki(const k7::db::DataSet& p, bool doZapisu)
{
    const auto tekst = [&](int r, const char* pole) {
        const QVariant v = PoleWiersza(p, r, pole);
        return doZapisu ? (v.isNull() ? QString() : v.toString()) : v.toString().trimmed();
    };
    // A null value reads as 0.
    const auto liczba = [&p](int r, const char* pole) { return PoleWiersza(p, r, pole).toDouble(); };
    std::vector<PozycjaDokumentu> pozycje;
    for (int r = 0; r < p.rowCount(); ++r) {
        PozycjaDokumentu l;
        const QVariant lp = PoleWiersza(p, r, "LP");
        // For a third row with LP 7, a save numbers it 3 and a print shows 7; with a null LP both
        // give 3.
        l.lp = doZapisu || lp.isNull() ? r + 1 : lp.toInt();
        l.nazwa = tekst(r, "NAZWA");
        l.ilosc = liczba(r, "ILOSC");
        l.vat = tekst(r, "VAT");
        l.jm = tekst(r, "JM");
        l.netto = liczba(r, "NETTO");
        l.nettoJedn = liczba(r, "NETTO_JEDN");
        l.kwotaVat = liczba(r, "KWOTAVAT");
        l.brutto = liczba(r, "BRUTTO");
        l.kodTaryfy = tekst(r, "KODTARYFY");
        l.kraj = tekst(r, "KRAJ");
        pozycje.push_back(l);
    }
    return pozycje;
}

} // namespace

// Reads a payment term into three independent answers: a date to set, a text to put in place of
// the typed one, and an error mark. No date and no error means that the payment date stays as it
// is.
TerminExpo CzytajTerminExpo(const QString& t, const QDate& wystawienie, const QDate& dzis)
{
    TerminExpo w;
    if (t == QLatin1String("Inne") || t.isEmpty())
        return w;
    // Counts from today, whatever the invoice's issue date is; the phrases below give the issue
    // date itself.
    if (t == QLatin1String("Dzisiaj")) {
        w.data = dzis;
        return w;
    }
    if (t == QLatin1String("W dniu wystawienia") || t == QStringLiteral("Zgodnie z umową") ||
        t == QLatin1String("W dniu dostawy")) {
        w.data = wystawienie;
        return w;
    }
    int n = 0;
    // "14 dni" loses its spaces and the word, leaving "14", so the date is the issue date plus 14
    // days. "dni" alone counts as 0 days. Anything else left over, such as "ok. 14 dni", gives
    // neither a date nor an error.
    if (t.contains(QLatin1String("dni"))) {
        QString reszta = t;
        reszta.remove(QLatin1Char(' '));
        reszta.remove(reszta.indexOf(QLatin1String("dni")), 3);
        if (reszta.isEmpty())
            reszta = QStringLiteral("0");
        if (liczba(reszta, n))
            w.data = wystawienie.addDays(n);
        return w;
    }
    // Here the term is a bare number or a number before " dzień": "1 dzień" is cut to "1". The
    // position is tested before left() is called, because a negative length would return the whole
    // text.
    if (!liczba(t, n)) {
        const qsizetype dzien = t.indexOf(QStringLiteral(" dzień"));
        if (dzien < 0 || !liczba(t.left(dzien), n)) {
            w.blad = true;
            return w;
        }
    }
    // A bare "1" is rewritten as "1 dzień", which the branch above reads as 1 again, so reading
    // the term a second time gives the same date.
    if (n == 1)
        w.tekst = QStringLiteral("1 dzień");
    w.data = wystawienie.addDays(n);
    return w;
}

// Builds the widgets in code and calls FormCreate last, because it needs the finished grid. The
// function given to m_praca supplies the working lines as text; without an Engine it returns an
// empty string, since e() would dereference a null pointer.
TForm_Faktury_Expo::TForm_Faktury_Expo(TForm_MainFaktury& okno, QWidget* owner)
    : QDialog(owner), m_okno(okno),
      m_praca(*this, [this] { return m_okno.Engine ? ObrazWierszy(*e().pozycje_expo) : QString(); })
{
    setObjectName(QStringLiteral("Form_Faktury_Expo"));
    setWindowTitle(QStringLiteral("Faktura invoice"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    auto* uklad = new QVBoxLayout(this);
    auto* g = new QGridLayout();
    g->setHorizontalSpacing(8);
    DB_Numer = pole(this);
    CB_Sprzedawcy = lista(this);
    CB_Grupy1 = lista(this);
    CB_Odbiorca = lista(this);
    CB_Grupy2 = lista(this);
    CB_Kupujacy = lista(this);
    DB_Miejsce_wyst = pole(this);
    DB_Miejsce_wyst->setMaxLength(20);
    CB_Data = poleDaty(this);
    DB_Waga = pole(this);
    DB_Waga->setMaxLength(20);
    DB_Brutto = pole(this);
    DB_Waluta = pole(this);
    DB_Waluta->setMaxLength(10);
    // Wide enough to read in a narrowed window.
    DB_Miejsce_wyst->setMinimumWidth(120);
    DB_Waluta->setMinimumWidth(60);
    DB_Warunki = new QPlainTextEdit(this);
    DB_Warunki->setTabChangesFocus(true);
    DB_Warunki->setMaximumHeight(64);
    CB_FormaPl = lista(this, {QStringLiteral("przelewem"), QStringLiteral("akredytywą"),
                              QStringLiteral("czekiem"), QStringLiteral("gotówką"),
                              QStringLiteral("kartą kredytową"), QStringLiteral("kartą płatniczą"),
                              QStringLiteral("wekslem"), QStringLiteral("za pobraniem"),
                              QStringLiteral("zapłacono przelewem"), QStringLiteral("zapłacono gotówką"),
                              QStringLiteral("przekaz pocztowy"), QStringLiteral("kompensata")});
    wybierzTekst(CB_FormaPl, QStringLiteral("gotówką"));
    CB_TerminPl = lista(this, {QStringLiteral("Dzisiaj"), QStringLiteral("W dniu wystawienia"),
                               QStringLiteral("7 dni"), QStringLiteral("14 dni"), QStringLiteral("21 dni"),
                               QStringLiteral("30 dni"), QStringLiteral("45 dni"), QStringLiteral("60 dni"),
                               QStringLiteral("90 dni"), QStringLiteral("Zgodnie z umową"),
                               QStringLiteral("W dniu dostawy"), QStringLiteral("Inne")});
    wybierzTekst(CB_TerminPl, QStringLiteral("Zgodnie z umową"));
    DateTimePicker2 = poleDaty(this);

    const auto et = [this](const char* t) { return new QLabel(QString::fromUtf8(t), this); };
    g->addWidget(et("Numer faktury invoice "), 0, 0);
    g->addWidget(DB_Numer, 0, 1);
    g->addWidget(et("Data wystawienia"), 0, 2);
    g->addWidget(CB_Data, 0, 3);
    g->addWidget(et("Miejsce wystawienia"), 0, 4);
    g->addWidget(DB_Miejsce_wyst, 0, 5);
    g->addWidget(et("Sprzedawca"), 1, 0);
    g->addWidget(CB_Sprzedawcy, 1, 1);
    g->addWidget(et("Grupa"), 2, 0);
    g->addWidget(CB_Grupy1, 2, 1);
    g->addWidget(et("Odbiorca"), 2, 2);
    g->addWidget(CB_Odbiorca, 2, 3, 1, 3);
    g->addWidget(et("Grupa"), 3, 0);
    g->addWidget(CB_Grupy2, 3, 1);
    g->addWidget(et("Kupujący"), 3, 2);
    g->addWidget(CB_Kupujacy, 3, 3, 1, 3);
    g->addWidget(et("Łączna waga przesyłki"), 4, 0);
    g->addWidget(DB_Waga, 4, 1);
    g->addWidget(et("Łączna wartość towarów"), 4, 2);
    g->addWidget(DB_Brutto, 4, 3);
    g->addWidget(et("Waluta"), 4, 4);
    g->addWidget(DB_Waluta, 4, 5);
    g->addWidget(et("Forma płatności"), 5, 0);
    g->addWidget(CB_FormaPl, 5, 1);
    g->addWidget(et("Termin płatności"), 5, 2);
    g->addWidget(CB_TerminPl, 5, 3);
    g->addWidget(DateTimePicker2, 5, 4, 1, 2);
    g->addWidget(et("Warunki dostawy"), 6, 0, Qt::AlignTop);
    g->addWidget(DB_Warunki, 6, 1, 1, 5);
    // The odd columns hold the input fields, so they share the spare width.
    for (int k : {1, 3, 5})
        g->setColumnStretch(k, 1);
    uklad->addLayout(g);

    DBGrid_Pozycje_Expo = siatka(this, QStringLiteral("DBGrid_Pozycje_Expo"));
    // The grid is editable, and what is typed goes into pozycje_expo through the data source. A
    // line may therefore still be unposted when a save or a print begins, and both post it before
    // reading.
    DBGrid_Pozycje_Expo->setReadOnly(false);
    DBGrid_Pozycje_Expo->setEditKeys(true);
    DBGrid_Pozycje_Expo->setColumns(
        {k7::GridColumn(QStringLiteral("LP"), QStringLiteral("Lp. "), 34),
         k7::GridColumn(QStringLiteral("NAZWA"), QStringLiteral("Nazwa (rodzaj) towaru lub usługi"), 220),
         k7::GridColumn(QStringLiteral("KODTARYFY"), QStringLiteral("Kod taryfy celnej"), 100),
         k7::GridColumn(QStringLiteral("KRAJ"), QStringLiteral("Kraj "), 70),
         k7::GridColumn(QStringLiteral("ILOSC"), QStringLiteral("Ilość/Zakres"), 76),
         k7::GridColumn(QStringLiteral("VAT"), QStringLiteral("VAT [%]"), 52),
         k7::GridColumn(QStringLiteral("JM"), QStringLiteral("Miara"), 46),
         k7::GridColumn(QStringLiteral("NETTO_JEDN"), QStringLiteral("Netto jedn."), 80, Qt::AlignRight),
         k7::GridColumn(QStringLiteral("NETTO"), QStringLiteral("Netto "), 80, Qt::AlignRight),
         k7::GridColumn(QStringLiteral("KWOTAVAT"), QStringLiteral("Kwota VAT"), 80, Qt::AlignRight),
         k7::GridColumn(QStringLiteral("BRUTTO"), QStringLiteral("Brutto "), 80, Qt::AlignRight)});
    uklad->addWidget(DBGrid_Pozycje_Expo, 1);

    auto* przyciski = new QHBoxLayout();
    checkZapisz = new QCheckBox(QStringLiteral("zapisz po wydruku"), this);
    checkZapisz->setChecked(true);
    przyciski->addWidget(checkZapisz);
    przyciski->addStretch(1);
    btnPodglad = new QPushButton(QStringLiteral("Podgląd"), this);
    btnDrukuj = new QPushButton(QStringLiteral("Druk"), this);
    sbtnDrukujPDF = new QPushButton(QStringLiteral("PDF"), this);
    btnZapisz = new QPushButton(QStringLiteral("Zapisz"), this);
    btnZamknij = new QPushButton(QStringLiteral("Anuluj"), this);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in a field
    // could then trigger one of them, for example a print or a save.
    for (QPushButton* b : {btnPodglad, btnDrukuj, sbtnDrukujPDF, btnZapisz, btnZamknij}) {
        b->setAutoDefault(false);
        przyciski->addWidget(b);
    }
    uklad->addLayout(przyciski);
    resize(1000, 620);

    connect(btnZapisz, &QPushButton::clicked, this, [this] { btnZapiszClick(); });
    connect(btnZamknij, &QPushButton::clicked, this, [this] { btnZamknijClick(); });
    connect(btnPodglad, &QPushButton::clicked, this, [this] { btnPodgladClick(); });
    connect(btnDrukuj, &QPushButton::clicked, this, [this] { btnDrukujClick(); });
    connect(sbtnDrukujPDF, &QPushButton::clicked, this, [this] { sbtnDrukujPDFClick(); });
    // currentTextChanged fires for typed text and for changes made by the program alike. That is
    // why the code filling these boxes blocks their signals, and why the handlers, which read
    // tables, run inside strzez.
    connect(CB_Sprzedawcy, &QComboBox::currentTextChanged, this,
            [this] { strzez(this, "CB_SprzedawcyChange()", [this] { CB_SprzedawcyChange(); }); });
    connect(CB_Grupy1, &QComboBox::currentTextChanged, this,
            [this] { strzez(this, "CB_Grupy1Change()", [this] { CB_Grupy1Change(); }); });
    connect(CB_Grupy2, &QComboBox::currentTextChanged, this,
            [this] { strzez(this, "CB_Grupy2Change()", [this] { CB_Grupy2Change(); }); });
    connect(CB_Odbiorca, &QComboBox::currentTextChanged, this,
            [this] { strzez(this, "CB_OdbiorcaChange()", [this] { CB_OdbiorcaChange(); }); });
    connect(CB_Kupujacy, &QComboBox::currentTextChanged, this,
            [this] { strzez(this, "CB_KupujacyChange()", [this] { CB_KupujacyChange(); }); });
    // The term is read when one is picked or the typing is done: read at every key, a "1" on its way to
    // "14 dni" would already be rewritten.
    connect(CB_TerminPl, &QComboBox::textActivated, this, [this] { CB_TerminPlChange(); });
    // Needs lista() to give an editable box: QComboBox::lineEdit() is null for one that is not.
    connect(CB_TerminPl->lineEdit(), &QLineEdit::editingFinished, this, [this] { CB_TerminPlChange(); });

    FormCreate();
}

TForm_Faktury_Expo::~TForm_Faktury_Expo()
{
    // Detaches the grid from Engine's data source while the dialog is still whole; the grid itself
    // is destroyed later, together with the dialog's other child widgets.
    DBGrid_Pozycje_Expo->setDataSource(nullptr);
}

TForm_MainFaktury& TForm_Faktury_Expo::okno() const
{
    return m_okno;
}

// Requires an Engine. Code that may run without one, such as FormCreate and FormClose, tests
// m_okno.Engine before calling this.
TForm_Engine_FireBird& TForm_Faktury_Expo::e() const
{
    return *okno().Engine;
}

QString TForm_Faktury_Expo::PlikKolumn()
{
    return KatalogProgramu() + QStringLiteral("Columns/Faktury_Invoice.col");
}

void TForm_Faktury_Expo::FormCreate()
{
    if (m_okno.Engine)
        DBGrid_Pozycje_Expo->setDataSource(m_okno.Engine->IBCDataSource2);
    // Size and columns as last left; what cannot be read leaves the designed ones.
    try {
        // FormClose writes the same section and keys, so the two places have to change together.
        // The current width and height serve as defaults, which keeps the constructor's size when
        // a key is absent.
        k7::IniFile ini(PlikUstawien());
        resize(ini.readInteger(QStringLiteral("Towary"), QStringLiteral("Width"), width()),
               ini.readInteger(QStringLiteral("Towary"), QStringLiteral("Height"), height()));
        if (QFileInfo::exists(PlikKolumn()))
            DBGrid_Pozycje_Expo->loadColumns(PlikKolumn());
    } catch (const std::exception&) {
    }
}

void TForm_Faktury_Expo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show event comes from the window system, for instance when a minimised window
    // is restored. Running FormShow then would empty the working table and overwrite what the user
    // has typed.
    if (!event->spontaneous())
        strzez(this, "FormShow()", [this] { FormShow(); });
}

// Rebuilds the window's contents from the main editor. The order matters: lists are filled before
// texts are chosen in them, the number is settled before the lines that carry it are copied, and
// the starting state is remembered at the very end.
void TForm_Faktury_Expo::FormShow()
{
    TForm_MainFaktury& m = okno();
    TForm_Engine_FireBird& d = e();
    // 1.
    k7::db::Table& p = *d.pozycje_expo;
    if (!p.isActive())
        p.open();
    // Lines left in the working table by an earlier opening would otherwise stand next to the ones
    // copied in step 6.
    p.emptyTable();
    // 2.
    for (QComboBox* c : {CB_Sprzedawcy, CB_Grupy1, CB_Grupy2, CB_Kupujacy, CB_Odbiorca}) {
        // Filling a box changes its text, and the handlers would react to each passing value by
        // moving tables and changing the group.
        const QSignalBlocker b(c);
        if (c == CB_Sprzedawcy)
            m.Uslugi().edytor->WczytajSprzedawcow(c);
        else if (c == CB_Grupy1 || c == CB_Grupy2)
            m.Uslugi().edytor->WczytajGrupyKontrahentow(c);
        else
            m.Uslugi().edytor->WczytajKontrahentow(c);
    }
    // 3.
    const QString grupa = m.Uslugi().edytor->Naglowek().grupaKontrahentow;
    ustawTekst(CB_Grupy1, grupa);
    ustawTekst(CB_Grupy2, grupa);
    // Called by hand because ustawTekst has blocked the signal. They refill the recipient and
    // buyer lists for the group, so they come before the parties are chosen in step 4.
    CB_Grupy1Change();
    CB_Grupy2Change();
    // 4.
    ustawTekst(CB_Sprzedawcy, m.Uslugi().edytor->Naglowek().sprzedawca);
    // Holds for a stored export invoice; for a new one NowaFakturaExpo replaces it with the main
    // editor's contractor.
    ustawTekst(CB_Odbiorca, odbiorca_wczytany);
    ustawTekst(CB_Kupujacy, m.Uslugi().edytor->Naglowek().kontrahent);
    {
        const QSignalBlocker b(CB_Data);
        CB_Data->setDate(m.Uslugi().edytor->Naglowek().dataWystawienia);
    }
    DB_Miejsce_wyst->setText(m.Uslugi().edytor->Naglowek().miejsce);
    DB_Waluta->setText(m.Uslugi().edytor->Naglowek().waluta == QLatin1String("PLN")
                           ? QStringLiteral("zł")
                           : m.Uslugi().edytor->Naglowek().waluta);
    DB_Brutto->setText(m.Uslugi().edytor->Naglowek().brutto);
    DB_Numer->setText(m.Uslugi().edytor->Naglowek().numer);
    // 5. Only a stored export invoice keeps the number the main editor shows: a stored invoice or pro forma
    // there (one just saved, or a pro forma being saved as an export invoice) is not this document, and
    // its number is its own.
    nowa_expo = !m.Uslugi().edytor->StanEdytora()->FlagaWydruku() ||
                d.DB->selectValue(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_EXPO WHERE NR_F_EXPO = :NR"),
                                  {{QStringLiteral("NR"), m.Uslugi().edytor->Naglowek().numer}})
                        .toInt() == 0;
    // The number as loaded is kept apart from the field, where it can still be edited, and the
    // save passes both on.
    wczytany_expo = nowa_expo ? QString() : DB_Numer->text();
    {
        // The identity is taken only when the document stored in the main editor comes from the
        // export header table. An identity from another family's table would point at a different
        // document.
        const NaglowekEdytora n = m.Uslugi().edytor->Naglowek();
        tozsamosc_expo = !nowa_expo && n.tabelaZapisanego == TabeleDokumentu(Rodzina::Eksportowa).naglowki
                             ? n.tozsamoscZapisanego
                             : std::nullopt;
    }
    if (nowa_expo)
        NowaFakturaExpo();
    // 6. The working lines of the main editor, each with the country of origin.
    k7::db::Table& zrodlo = *d.pozycje;
    if (!zrodlo.isActive())
        zrodlo.open();
    // A line still being edited in the main editor is posted first, so that the copy takes its
    // typed values.
    if (zrodlo.state() != k7::db::DataSetState::Browse)
        zrodlo.post();
    {
        // All lines go in under one transaction, committed after the loop; an exception halfway
        // does not reach the commit.
        k7::db::TransactionGuard t(*d.DB2);
        int n = 0;
        for (int r = 0; r < zrodlo.rowCount(); ++r) {
            const QVariant lp = PoleWiersza(zrodlo, r, "LP");
            // The line rows carry at most the first 15 characters of the number, while the number
            // field keeps it whole. "Poland" is only a starting value, which can be changed in the
            // grid.
            WstawPozycjeExpo(*d.DB2, "POZYCJE_EXPO", zrodlo, r, DB_Numer->text().left(15),
                             lp.isNull() ? QVariant(++n) : lp, QVariant(), QStringLiteral("Poland"));
        }
        t.commit();
    }
    // The lines were inserted through the connection, past the open table object, so it has to
    // read them again before the grid can show them.
    p.refresh();
    // 7.
    p.first();
    if (DBGrid_Pozycje_Expo->isEnabled() && DBGrid_Pozycje_Expo->isVisible())
        DBGrid_Pozycje_Expo->setFocus();
    // Comes last, so that the values filled in above count as the starting state and closing an
    // untouched window does not raise the question about unsaved work.
    m_praca.zapamietaj();
}

// Proposes a number and replaces some of the values FormShow has just set. A failure is reported
// here and not passed on, so FormShow still goes on to copy the lines.
void TForm_Faktury_Expo::NowaFakturaExpo()
{
    try {
        TForm_MainFaktury& m = okno();
        k7::db::Table& n = *e().Numeracje;
        // Another desk may have moved the counter since the row was last read.
        n.refresh();
        // As every proposal: never a number a sales document of any family already carries.
        licznik_expo = WolnyLicznik(e(), QStringLiteral("NRFAKTURYEXPO"),
                                    n.fieldByName(QStringLiteral("NRFAKTURYEXPO"))->asInteger(),
                                    CB_Data->date(), wartosc(n, "FORMAT"), QString());
        // Keeps the date the number was formed with, because CB_Data is moved to today a few lines
        // below. An editor date in December and a window opened in January give a number formed
        // for December, and the save passes on that same date with the counter.
        data_expo = CB_Data->date();
        DB_Numer->setText(numer_faktury(licznik_expo, data_expo, wartosc(n, "FORMAT")));
        ustawTekst(CB_Odbiorca, m.Uslugi().edytor->Naglowek().kontrahent);
        {
            const QSignalBlocker b(CB_Data);
            CB_Data->setDate(QDate::currentDate());
        }
        ustawTekst(CB_FormaPl, m.Uslugi().edytor->Naglowek().formaPlatnosci);
        ustawTekst(CB_TerminPl, m.Uslugi().edytor->Naglowek().terminPlatnosci);
        DateTimePicker2->setDate(m.Uslugi().edytor->Naglowek().terminZaplaty);
        // Runs after CB_Data has been set to today: "14 dni" gives today plus 14 and overrides the
        // date copied just above, while "Inne" leaves the copied date in place.
        CB_TerminPlChange();
    } catch (const std::exception& blad) {
        ObslugaWyjatku(this, QStringLiteral("NowaFakturaExpo()"), blad, true);
    }
}

// Applies what CzytajTerminExpo made of the term. An error is reported and leaves both the text
// and the payment date untouched; otherwise each of the two is changed only when an answer for it
// was given.
void TForm_Faktury_Expo::CB_TerminPlChange()
{
    const TerminExpo w = CzytajTerminExpo(CB_TerminPl->currentText(), CB_Data->date(), QDate::currentDate());
    if (w.blad) {
        ObslugaWyjatku(
            this, QStringLiteral("CB_TerminPlChange()"),
            k7::EConvertError(
                QStringLiteral("„%1” nie jest poprawną liczbą dni.").arg(CB_TerminPl->currentText())),
            false);
        return;
    }
    if (!w.tekst.isEmpty())
        ustawTekst(CB_TerminPl, w.tekst);
    if (w.data)
        DateTimePicker2->setDate(*w.data);
}

void TForm_Faktury_Expo::CB_SprzedawcyChange()
{
    k7::db::Table& s = *e().Sprzedawcy;
    s.locate(QStringLiteral("IDENT"), CB_Sprzedawcy->currentText());
    if (!s.isEmpty())
        DB_Miejsce_wyst->setText(wartosc(s, "MIEJSCOWOSC"));
}

// Shows the group's description as a tooltip and refills the party list that belongs to this group
// box. WczytajKontrahentow takes no group argument, so the group is set on the main editor's
// service first, and the last group picked in either box stays set there.
void TForm_Faktury_Expo::WybierzGrupe(QComboBox* grupa, QComboBox* lista)
{
    TForm_MainFaktury& m = okno();
    k7::db::Table& g = *e().GrupyK;
    if (!g.isActive())
        g.open();
    g.locate(QStringLiteral("IDENT"), grupa->currentText());
    grupa->setToolTip(g.isEmpty() ? QString() : wartosc(g, "OPIS"));
    // The main window's own list is not refilled.
    m.Uslugi().edytor->UstawGrupeKontrahentow(grupa->currentText());
    // The refill replaces the list's contents, so the chosen party is remembered and selected
    // again afterwards. Blocked signals keep the party handlers from reacting to the texts in
    // between.
    const QString tekst = lista->currentText();
    const QSignalBlocker b(lista);
    m.Uslugi().edytor->WczytajKontrahentow(lista);
    wybierzTekst(lista, tekst);
}

void TForm_Faktury_Expo::CB_Grupy1Change()
{
    WybierzGrupe(CB_Grupy1, CB_Odbiorca);
}

void TForm_Faktury_Expo::CB_Grupy2Change()
{
    WybierzGrupe(CB_Grupy2, CB_Kupujacy);
}

// pierwsza is the box that has just changed. While its text is not a known contractor, as with a
// half-typed name, no tooltip changes; once it is known, both boxes are brought up to date, each
// only if its own party exists.
void TForm_Faktury_Expo::PodpowiedzStron(QComboBox* pierwsza, QComboBox* druga)
{
    k7::db::Table& k = *e().Kontrahenci;
    if (!k.isActive())
        k.open();
    const auto firma = [&k](QComboBox* c) {
        return k.lookup(QStringLiteral("IDENT"), {c->currentText()}, QStringLiteral("FIRMA")).toString();
    };
    if (k.findRow(QStringLiteral("IDENT"), {pierwsza->currentText()}) < 0)
        return;
    pierwsza->setToolTip(firma(pierwsza));
    if (k.findRow(QStringLiteral("IDENT"), {druga->currentText()}) >= 0)
        druga->setToolTip(firma(druga));
}

void TForm_Faktury_Expo::CB_OdbiorcaChange()
{
    PodpowiedzStron(CB_Odbiorca, CB_Kupujacy);
}

void TForm_Faktury_Expo::CB_KupujacyChange()
{
    PodpowiedzStron(CB_Kupujacy, CB_Odbiorca);
}

// Besides checking that the party exists, it leaves the table standing on it. The buyer and the
// recipient share Kontrahenci, so after the save's three checks that table stands on the
// recipient, which is checked last.
bool TForm_Faktury_Expo::ZnajdzStrone(bool sprzedawca, const QString& ident, const QString& komunikat)
{
    k7::db::Table& t = sprzedawca ? *e().Sprzedawcy : *e().Kontrahenci;
    if (!t.isActive())
        t.open();
    if (t.locate(QStringLiteral("IDENT"), ident))
        return true;
    k7::messageBox(Uwaga, komunikat, k7::MessageIcon::Warning, k7::MessageButton::Ok);
    return false;
}

// Returns true only when the document has been stored, which closeEvent relies on when the user
// chooses to save while closing. A refused date, a missing party, an unreadable total, a declined
// overwrite or a failed save returns false and leaves the window open with its contents.
bool TForm_Faktury_Expo::btnZapiszClick()
{
    // A date still being typed is taken, or refused by name, before any date is read.
    if (!k7::acceptTypedDates(this))
        return false;
    try {
        TForm_Engine_FireBird& d = e();
        // The line being edited goes in first, so that what is stored is what the grid shows.
        k7::db::Table& p = *d.pozycje_expo;
        if (p.isActive() && p.state() != k7::db::DataSetState::Browse)
            p.post();
        // 1-3.
        if (!ZnajdzStrone(true, CB_Sprzedawcy->currentText(),
                          QStringLiteral("Nie znaleziono sprzedawcy w bazie danych.")) ||
            !ZnajdzStrone(false, CB_Kupujacy->currentText(),
                          QStringLiteral("Nie znaleziono kupujacego w bazie danych.")) ||
            !ZnajdzStrone(false, CB_Odbiorca->currentText(),
                          QStringLiteral("Nie znaleziono odbiorcy w bazie danych.")))
            return false;
        double brutto = 0;
        if (!k7::readNumber(DB_Brutto, QStringLiteral("Łączna wartość towarów"), brutto))
            return false;
        // The numbering row supplies the identifier and the number format used below, so an empty
        // table stops the save here.
        k7::db::Table& n = *d.Numeracje;
        if (n.isEmpty())
            throw k7::Exception(QStringLiteral("Brak numeracji sprzedawcy."));
        // The export invoice as the window holds it; its lines numbered by their place in the grid.
        Dokument dokument = DokumentDoWydruku();
        // Replaces the printing value, which turns an unreadable total into 0, with the amount
        // checked above. The typed text serves printing only, so it is cleared.
        dokument.naglowek.brutto = brutto;
        dokument.naglowek.bruttoTekst.clear();
        // The lines as the grid holds them (empty values stay empty), numbered by their place in it.
        dokument.pozycje = PozycjeSiatki(p, true);
        dokument.tozsamosc = nowa_expo ? std::nullopt : tozsamosc_expo;
        ZapisEdytora z;
        z.idNumeracji = n.fieldByName(QStringLiteral("ID_NUMERACJI"))->value();
        z.licznik = QStringLiteral("NRFAKTURYEXPO");
        z.licznikInnejRodziny = std::pair{z.licznik, QString()};
        z.format = wartosc(n, "FORMAT");
        // A new invoice is saved with the date its number was formed for, a loaded one with the
        // date shown in the window.
        z.data = nowa_expo ? data_expo : CB_Data->date();
        // The counter value behind the proposed number goes along with the save; a negative one is
        // treated as no value.
        if (nowa_expo && licznik_expo >= 0)
            z.widziane.insert(z.licznik, licznik_expo);
        z.wczytana = !nowa_expo;
        z.wczytany = nowa_expo ? QString() : wczytany_expo;
        // A new export invoice under a stored number writes over it once the user agreed, as in the main
        // editor, and only over the document asked about (its identity read with the question). A number
        // another desk took meanwhile asks nothing: the save renumbers it.
        if (nowa_expo) {
            const std::optional<qint64> zapisany =
                TozsamoscDokumentu(*d.DB, Rodzina::Eksportowa, dokument.naglowek.numer);
            if (zapisany && !KolizjaZapisuEdytora(
                                z, dokument.naglowek.numer,
                                RepozytoriumDokumentow(*d.DB).Licznik(z.idNumeracji, z.licznik), true)) {
                // With the warning switched off in the settings no question is asked and the
                // overwrite is marked at once. When it is asked, "No" is the default button and
                // any answer but "Yes" ends the save with nothing written.
                if (okno().Uslugi().ustawienia->Ustawienia().ostrzegajPrzedNadpisaniem &&
                    k7::messageBox(QStringLiteral("Pytanie"),
                                   PytanieONadpisanie(
                                       CzytajZapisany(*d.DB, Rodzina::Eksportowa, dokument.naglowek.numer)),
                                   k7::MessageIcon::None, k7::MessageButton::Yes | k7::MessageButton::No,
                                   k7::MessageButton::No) != k7::MessageButton::Yes)
                    return false;
                z.jest = true;
                z.nadpisywany = zapisany;
            }
        }
        z.dokument = dokument;

        // 4-7 in one transaction, through the one save of documents: the counter, the header and the lines,
        // or none of them.
        const WynikZapisuEdytora w = ZapiszDokumentEdytora(*d.DB, z);
        // Failure comes back as a value. An exception without a refusal text is thrown again for
        // the handler at the end of this method; otherwise a warning names the reason, and the
        // user can correct the document and save again.
        if (!w.zapisany) {
            if (w.odmowa.isEmpty() && w.blad)
                std::rethrow_exception(w.blad);
            // Another desk stored this number since the question (or since the number was checked).
            k7::messageBox(
                Uwaga,
                w.zajety ? QStringLiteral("Inne stanowisko zapisało w międzyczasie fakturę o numerze %1. "
                                          "Ten dokument nie został zapisany: zmień jego numer albo "
                                          "zapisz go ponownie, aby odpowiedzieć na pytanie o "
                                          "nadpisanie.")
                               .arg(dokument.naglowek.numer)
                         : w.odmowa,
                k7::MessageIcon::Warning, k7::MessageButton::Ok);
            return false;
        }
        // The document is already stored at this point; this only brings the tables that are open
        // up to date with it.
        PoZapisie(this, QStringLiteral("btnZapiszClick()"), [&] {
            for (k7::db::Table* t : {d.Numeracje, d.Faktury_expo})
                if (t->isActive())
                    t->refresh();
        });
        // The window and a print made after the save show the number it was stored under.
        if (!w.numerKolizji.isEmpty()) {
            DB_Numer->setText(w.numer);
            k7::messageBox(
                Uwaga,
                w.zajetyJako.isEmpty()
                    ? QStringLiteral("Inne stanowisko zapisało w tej samej chwili dokument o numerze "
                                     "%1. Ten dokument zapisano pod numerem %2.")
                          .arg(w.numerKolizji, w.numer)
                    : KomunikatNumeruInnejRodziny(w.numerKolizji, w.zajetyJako, w.numer),
                k7::MessageIcon::Warning, k7::MessageButton::Ok);
        }
        // 8.
        m_praca.zapamietaj();
        // The starting state was renewed just before, so closeEvent finds no unsaved work and does
        // not ask about a document that has just been stored.
        close();
        return true;
    } catch (const std::exception& blad) {
        ObslugaWyjatku(this, QStringLiteral("btnZapiszClick()"), blad, true);
        return false;
    }
}

// Esc reaches a dialog through reject(). Sending it on to close() puts it through the same
// question about unsaved work as the button and the title bar.
void TForm_Faktury_Expo::reject()
{
    btnZamknijClick();
}

void TForm_Faktury_Expo::btnZamknijClick()
{
    close();
}

void TForm_Faktury_Expo::closeEvent(QCloseEvent* event)
{
    // A window never shown holds nothing typed.
    if (isVisible() && !m_praca.moznaZamknac([this] { return btnZapiszClick(); })) {
        // Refusing the event keeps the window open, with the working table still filled because
        // FormClose has not run.
        event->ignore();
        return;
    }
    FormClose();
    // Ends the modal run. The result is Rejected after a successful save as well, so the caller
    // cannot tell from it whether anything was stored.
    QDialog::done(QDialog::Rejected);
    event->accept();
}

// The two parts have separate try blocks, so a failure while closing the tables does not keep the
// window's size and columns from being saved.
void TForm_Faktury_Expo::FormClose()
{
    try {
        // 1-2.
        if (m_okno.Engine) {
            // A print that follows a save finds this table closed and opens it again in
            // DokumentDoWydruku.
            e().pozycje_expo->close();
            k7::db::Table& f = *e().Faktury_expo;
            if (f.isActive() && f.state() != k7::db::DataSetState::Browse)
                f.cancel();
        }
    } catch (const std::exception&) {
    }
    // 3. Size and columns; a failure here is ignored.
    try {
        k7::IniFile ini(PlikUstawien());
        ini.writeInteger(QStringLiteral("Towary"), QStringLiteral("Width"), width());
        ini.writeInteger(QStringLiteral("Towary"), QStringLiteral("Height"), height());
        // The column file's directory may not exist yet, so it is created before the file is
        // written.
        QDir().mkpath(QFileInfo(PlikKolumn()).absolutePath());
        DBGrid_Pozycje_Expo->saveColumns(PlikKolumn());
    } catch (const std::exception&) {
    }
}

void TForm_Faktury_Expo::btnPodgladClick()
{
    strzez(this, "btnPodgladClick()", [this] { Drukuj(0); });
}

void TForm_Faktury_Expo::btnDrukujClick()
{
    // The save comes before the print because it may give the document another number, and the
    // page has to carry the stored one.
    if (checkZapisz->isChecked())
        btnZapiszClick();
    strzez(this, "btnDrukujClick()", [this] { Drukuj(1); });
}

void TForm_Faktury_Expo::sbtnDrukujPDFClick()
{
    if (checkZapisz->isChecked())
        btnZapiszClick();
    strzez(this, "sbtnDrukujPDFClick()", [this] { Drukuj(2); });
}

// Builds the document from the widgets and the working lines. A save starts from the same value
// and then puts in its own amount, lines and identity, so a header field added here reaches both
// the printout and the stored document.
Dokument TForm_Faktury_Expo::DokumentDoWydruku()
{
    k7::db::Table& p = *e().pozycje_expo;
    // The lines stay in the working table also after a save has closed the window; the line being edited
    // goes in first.
    if (!p.isActive())
        p.open();
    if (p.state() != k7::db::DataSetState::Browse)
        p.post();
    Dokument d;
    d.rodzina = Rodzina::Eksportowa;
    NaglowekDokumentu& n = d.naglowek;
    n.numer = DB_Numer->text();
    n.idSprzedawcy = CB_Sprzedawcy->currentText();
    // The buyer is the document's contractor; the recipient of the goods has a field of its own.
    n.idKontrahenta = CB_Kupujacy->currentText();
    n.idOdbiorcy = CB_Odbiorca->currentText();
    n.dataWystawienia = CB_Data->date();
    n.dataPlatnosci = DateTimePicker2->date();
    n.terminPlatnosci = CB_TerminPl->currentText();
    n.formaPlatnosci = CB_FormaPl->currentText();
    n.miejsceWystawienia = DB_Miejsce_wyst->text();
    n.waga = DB_Waga->text();
    n.waluta = DB_Waluta->text();
    n.warunki = DB_Warunki->toPlainText();
    // The total prints as typed; the amount is what a save would read of it.
    n.bruttoTekst = DB_Brutto->text();
    if (!k7::tryReadTypedNumber(n.bruttoTekst, n.brutto))
        n.brutto = 0;
    d.pozycje = PozycjeSiatki(p, false);
    // Computed after the lines are in place, since the totals by rate are built from them.
    d.sumy = TabelaDokumentu(d).wiersze;
    return d;
}

// tryb is 0 for the preview, 1 for the printer and 2 for PDF, as the three button handlers pass
// it. A date still being typed is accepted first, because DokumentDoWydruku reads the date fields;
// if it is refused, nothing is printed.
void TForm_Faktury_Expo::Drukuj(int tryb)
{
    if (!k7::acceptTypedDates(this))
        return;
    DrukujFaktureEksportowa(okno(), DokumentDoWydruku(), tryb);
}
