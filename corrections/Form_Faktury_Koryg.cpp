#include "corrections/Form_Faktury_Koryg.h"

#include "data/RepozytoriumDokumentow.h"

#include "common/NumerDokumentu.h"
#include "common/Util.h"
#include "corrections/KorektyDokumentu.h"
#include "corrections/QR_Faktura_Koryg.h"
#include "data/BledyPolaczenia.h"
#include "data/DB_Engine_FireBird.h"
#include "data/Dokument.h"
#include "data/NumerySprzedazy.h"
#include "data/PodzialZaliczki.h"
#include "data/StawkiVat.h"
#include "data/TabelaStawek.h"
#include "data/TozsamoscDokumentu.h"
#include "data/Zaleznosci.h"
#include "data/ZapisEdytora.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/dataset/TransactionGuard.h"
#include "platform/system/Exception.h"
#include "platform/system/Formats.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/Events.h"
#include "platform/widgets/MessageService.h"
#include "printouts/StanDokumentu.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/IListyDokumentow.h"
#include "shell/IUstawieniaProgramu.h"
#include "shell/Kontrolki.h"
#include "shell/MainFaktury.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString originNowa = QStringLiteral("NowaFakturaKoryg()");
const QString originWczytaj = QStringLiteral("WczytajFakturaKoryg()");
const QString originZapisz = QStringLiteral("btnZapiszClick()");

bool edytowany(const k7::db::DataSet& ds)
{
    return ds.state() == k7::db::DataSetState::Edit || ds.state() == k7::db::DataSetState::Insert;
}

std::optional<double> liczbaPola(const k7::db::Field* f)
{
    if (f->isNull())
        return std::nullopt;
    return f->asFloat();
}

void uwaga(const QString& tekst)
{
    k7::messageBox(QStringLiteral("Uwaga"), tekst, k7::MessageIcon::Warning, k7::MessageButton::Ok);
}

// Display format of the working amounts by the precision of prices.
QString formatPrecyzji(int p)
{
    switch (p) {
    case 0:
        return QStringLiteral("#0");
    case 1:
        return QStringLiteral("#0.0");
    case 3:
        return QStringLiteral("#0.000");
    case 4:
        return QStringLiteral("#0.0000");
    default:
        return QStringLiteral("#0.00");
    }
}

// The precision of prices of the window's settings (2 without a window), kept to what a price column can
// hold.
int precyzja(const TForm_MainFaktury* okno)
{
    const int p = okno ? okno->Uslugi().ustawienia->Ustawienia().precyzja : 2;
    return std::clamp(p, 0, 4);
}

} // namespace

TForm_Faktury_Koryg::TForm_Faktury_Koryg(TForm_MainFaktury* okno, TForm_Engine_FireBird* engine,
                                         TQR_Faktura_Koryg* wydruk)
    : m_okno(okno), m_engine(engine), m_wydruk(wydruk),
      m_praca(*this, [this] { return L_poz_kor ? ObrazWierszy(*L_poz_kor) : QString(); })
{
    setObjectName(QStringLiteral("Form_Faktury_Koryg"));
    setWindowTitle(QStringLiteral("Faktura korygująca"));
    setModal(false);
    Cn_Poz_Kor = std::make_unique<k7::db::Connection>();
    // In line order: a refilled scratch table keeps its rows wherever the engine found room.
    L_poz_kor = std::make_unique<k7::db::Query>(Cn_Poz_Kor.get(),
                                                QStringLiteral("SELECT * FROM POZYCJE_KOR ORDER BY LP"));
    L_poz_kor->setName(QStringLiteral("L_poz_kor"));
    L_poz_kor->setBeforePost([this](k7::db::DataSet& ds) { L_poz_korBeforePost(ds); });
    // A line added in the grid takes the next number, so that no two stored lines share one.
    L_poz_kor->setAfterInsert([this](k7::db::DataSet& ds) {
        int lp = 0;
        for (const LiniaKorekty& l : LinieKorekty())
            lp = std::max(lp, l.lp);
        ds.fieldByName(QStringLiteral("LP"))->setAsInteger(lp + 1);
    });
    DS_poz_kor = std::make_unique<k7::db::DataSource>(L_poz_kor.get());
    Buduj();
}

TForm_Faktury_Koryg::~TForm_Faktury_Koryg()
{
    try {
        L_poz_kor->close();
        Cn_Poz_Kor->close();
    } catch (...) {
    }
}

TForm_Engine_FireBird* TForm_Faktury_Koryg::Engine() const
{
    if (m_engine)
        return m_engine;
    return m_okno ? m_okno->Engine : nullptr;
}

void TForm_Faktury_Koryg::Buduj()
{
    using namespace kontrolki;
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(8, 8, 8, 8);
    v->setSpacing(6);

    // The corrected document and the corrective invoice's header.
    auto [gDok, fDok] = ramka(QStringLiteral("Dokument"), this);
    DB_Nr_faktury = pole(gDok, {}, true);
    DB_Nr_faktury->setObjectName(QStringLiteral("DB_Nr_faktury"));
    DB_Data_wyst = pole(gDok, {}, true);
    DB_Data_wyst->setObjectName(QStringLiteral("DB_Data_wyst"));
    Label7 = etykieta(QStringLiteral("Nowa faktura korygująca:"), gDok);
    QFont pogrubiona = Label7->font();
    pogrubiona.setBold(true);
    Label7->setFont(pogrubiona);
    Label7->setVisible(false);
    DB_Nr_f_koryg = pole(gDok);
    DB_Nr_f_koryg->setObjectName(QStringLiteral("DB_Nr_f_koryg"));
    DB_Nr_f_koryg->setMaxLength(25);
    CB_Data1 = poleDaty(gDok);
    CB_Data1->setObjectName(QStringLiteral("CB_Data1"));
    CB_FormaPl = lista(gDok,
                       {QStringLiteral("przelewem "), QStringLiteral("akredytywą"), QStringLiteral("czekiem"),
                        QStringLiteral("gotówką"), QStringLiteral("kartą kredytową"),
                        QStringLiteral("kartą płatniczą"), QStringLiteral("przelewem"),
                        QStringLiteral("wekslem"), QStringLiteral("za pobraniem")},
                       true, QStringLiteral("gotówką"));
    CB_FormaPl->lineEdit()->setMaxLength(20);
    ComboBox1 = lista(gDok,
                      {QStringLiteral("Dzisiaj"), QStringLiteral("7 dni"), QStringLiteral("14 dni"),
                       QStringLiteral("21 dni"), QStringLiteral("30 dni"), QStringLiteral("45 dni"),
                       QStringLiteral("60 dni"), QStringLiteral("90 dni"), QStringLiteral("Zgodnie z umową"),
                       QStringLiteral("W dniu dostawy"), QStringLiteral("Inne")},
                      true, QStringLiteral("Dzisiaj"));
    CB_Data2 = poleDaty(gDok);
    CB_Data2->setObjectName(QStringLiteral("CB_Data2"));
    ED_Przyczyna = pole(gDok);
    ED_Przyczyna->setObjectName(QStringLiteral("ED_Przyczyna"));
    ED_Przyczyna->setMaxLength(100);

    fDok->addWidget(etykieta(QStringLiteral("Numer faktury"), gDok), 0, 0);
    fDok->addWidget(DB_Nr_faktury, 0, 1);
    fDok->addWidget(etykieta(QStringLiteral("Data faktury korygowanej"), gDok), 0, 2);
    fDok->addWidget(DB_Data_wyst, 0, 3);
    fDok->addWidget(Label7, 1, 0, 1, 4);
    fDok->addWidget(etykieta(QStringLiteral("Numer faktury korygującej"), gDok), 2, 0);
    fDok->addWidget(DB_Nr_f_koryg, 2, 1);
    fDok->addWidget(etykieta(QStringLiteral("Data faktury korygującej:"), gDok), 2, 2);
    fDok->addWidget(CB_Data1, 2, 3);
    fDok->addWidget(etykieta(QStringLiteral("Forma płatności"), gDok), 3, 0);
    fDok->addWidget(CB_FormaPl, 3, 1);
    fDok->addWidget(etykieta(QStringLiteral("Termin płatności"), gDok), 3, 2);
    auto* termin = new QHBoxLayout;
    termin->addWidget(ComboBox1, 1);
    termin->addWidget(CB_Data2);
    fDok->addLayout(termin, 3, 3);
    fDok->addWidget(etykieta(QStringLiteral("Przyczyna korekty:"), gDok), 4, 0);
    fDok->addWidget(ED_Przyczyna, 4, 1, 1, 3);
    fDok->setColumnStretch(1, 1);
    fDok->setColumnStretch(3, 1);
    v->addWidget(gDok);

    // The lines after correction.
    lblBlokada = etykietaBlokady(this);
    v->addWidget(lblBlokada);
    DBGrid_Pozycje_Kor = siatka(this, QStringLiteral("DBGrid_Pozycje_Kor"));
    DBGrid_Pozycje_Kor->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid_Pozycje_Kor->setMinimumHeight(180);
    DBGrid_Pozycje_Kor->setDataSource(DS_poz_kor.get());
    DBGrid_Pozycje_Kor->setColumns({
        {QStringLiteral("LP"), QString(), 30},
        {QStringLiteral("NAZWA"), QStringLiteral(" Nazwa"), 230},
        {QStringLiteral("PKWIU"), QStringLiteral(" PKWiU"), 70},
        {QStringLiteral("JM"), QStringLiteral("Miara"), 50},
        {QStringLiteral("ILOSC"), QStringLiteral("Ilość / Zakres"), 90},
        {QStringLiteral("NETTO_JEDN"), QStringLiteral("Netto jedn."), 80},
        {QStringLiteral("NETTO"), QStringLiteral("Netto"), 80},
        {QStringLiteral("VAT"), QString(), 40, Qt::AlignRight},
        {QStringLiteral("KWOTAVAT"), QStringLiteral("Kwota VAT"), 80},
        {QStringLiteral("BRUTTO_JEDN"), QStringLiteral("Brutto jedn."), 80},
        {QStringLiteral("BRUTTO"), QStringLiteral("Brutto"), 80},
    });
    DBGrid_Pozycje_Kor->setReadOnly(false);
    DBGrid_Pozycje_Kor->setEditKeys(true);
    DBGrid_Pozycje_Kor->setOnKeyDown([this](int& key, Qt::KeyboardModifiers m) {
        // Enter posts the line, Escape cancels it; either way the totals follow. Escape in an open cell
        // first drops what was typed there.
        if (m != Qt::NoModifier || (key != 13 && key != 27))
            return;
        if (key == 27 && DBGrid_Pozycje_Kor->editorOpen())
            return;
        try {
            if (key == 13 && edytowany(*L_poz_kor))
                L_poz_kor->post();
            else if (key == 27 && edytowany(*L_poz_kor))
                L_poz_kor->cancel();
        } catch (const std::exception& e) {
            k7::showException(e);
        }
        key = 0;
        Wylicz(false);
    });
    connect(DBGrid_Pozycje_Kor, &k7::DataGrid::exited, this,
            k7::events::bind(DBGrid_Pozycje_Kor, this, [this] { DBGrid_Pozycje_KorExit(); }));
    v->addWidget(DBGrid_Pozycje_Kor, 1);

    // Differences and words.
    auto* dol = new QHBoxLayout;
    auto [gSum, fSum] = ramka(QStringLiteral("Różnica"), this);
    ED_Netto = pole(gSum, {}, true);
    ED_VAT = pole(gSum, {}, true);
    ED_Brutto = pole(gSum, {}, true);
    ED_Slownie = pole(gSum, {}, true);
    // An amount stays readable in a narrowed window.
    for (QLineEdit* e : {ED_Netto, ED_VAT, ED_Brutto}) {
        e->setAlignment(Qt::AlignRight);
        e->setMinimumWidth(90);
    }
    ED_Netto->setObjectName(QStringLiteral("ED_Netto"));
    ED_VAT->setObjectName(QStringLiteral("ED_VAT"));
    ED_Brutto->setObjectName(QStringLiteral("ED_Brutto"));
    ED_Slownie->setObjectName(QStringLiteral("ED_Slownie"));
    dodajPary(fSum, 0,
              {{QStringLiteral("Netto"), ED_Netto},
               {QStringLiteral("Kwota VAT"), ED_VAT},
               {QStringLiteral("Brutto"), ED_Brutto}});
    fSum->addWidget(etykieta(QStringLiteral("Do zapłaty słownie:"), gSum), 1, 0);
    fSum->addWidget(ED_Slownie, 1, 1, 1, 5);
    dol->addWidget(gSum, 1);

    auto* GroupBox1 = new QGroupBox(QStringLiteral("Forma wydruku"), this);
    auto* gw = new QGridLayout(GroupBox1);
    gw->setContentsMargins(6, 4, 6, 4);
    checkOrgKopia = new QRadioButton(QStringLiteral("Oryginał i kopia"), GroupBox1);
    checkOrgKopia2 = new QRadioButton(QStringLiteral("Oryginał\\kopia"), GroupBox1);
    checkBezNapisu = new QRadioButton(QStringLiteral("Bez napisu (1x)"), GroupBox1);
    checkOrgKopiaX = new QRadioButton(QStringLiteral("Oryginał + "), GroupBox1);
    checkDuplikat = new QRadioButton(QStringLiteral("Duplikat"), GroupBox1);
    ComboBox8 = listaKopii(GroupBox1);
    checkOrgKopia->setChecked(true);
    gw->addWidget(checkOrgKopia, 0, 0);
    gw->addWidget(checkOrgKopia2, 1, 0);
    gw->addWidget(checkBezNapisu, 2, 0);
    gw->addWidget(checkOrgKopiaX, 0, 1);
    gw->addWidget(ComboBox8, 0, 2);
    gw->addWidget(checkDuplikat, 1, 1);
    dol->addWidget(GroupBox1);
    v->addLayout(dol);

    auto* przyciski = new QHBoxLayout;
    btnPodglad = przycisk(QStringLiteral("Podgląd"), this);
    btnDrukuj = przycisk(QStringLiteral("Druk"), this);
    sbtnDrukujPDF = przycisk(QStringLiteral("PDF"), this);
    btnZapisz = przycisk(QStringLiteral("Zapisz"), this);
    btnZamknij = przycisk(QStringLiteral("Anuluj"), this);
    checkZapisz = new QCheckBox(QStringLiteral("zapisz po wydruku"), this);
    checkZapisz->setChecked(true);
    dodajPrzyciski(przyciski, {btnPodglad, btnDrukuj, sbtnDrukujPDF});
    przyciski->addWidget(checkZapisz);
    przyciski->addStretch(1);
    dodajPrzyciski(przyciski, {btnZapisz, btnZamknij});
    v->addLayout(przyciski);

    k7::onClick(btnPodglad, this, &TForm_Faktury_Koryg::btnPodgladClick);
    k7::onClick(btnDrukuj, this, &TForm_Faktury_Koryg::btnDrukujClick);
    k7::onClick(sbtnDrukujPDF, this, &TForm_Faktury_Koryg::sbtnDrukujPDFClick);
    k7::onClick(btnZapisz, this, [this] { btnZapiszClick(btnZapisz); });
    k7::onClick(btnZamknij, this, &TForm_Faktury_Koryg::btnZamknijClick);
    k7::onChange(ComboBox1, this, &TForm_Faktury_Koryg::ComboBox1Change);
    connect(CB_Data1, &QDateEdit::dateChanged, this,
            k7::events::bind(CB_Data1, this, [this] { ComboBox1Change(CB_Data1); }));
    resize(1000, 640);
}

// ---- lines ----------------------------------------------------------------------------------------

std::vector<LiniaKorekty> TForm_Faktury_Koryg::LinieKorekty() const
{
    std::vector<LiniaKorekty> linie;
    k7::db::Query& L = *L_poz_kor;
    if (!L.isActive())
        return linie;
    const auto idx = [&](const char* n) { return L.fieldByName(QLatin1String(n))->index(); };
    const int iLp = idx("LP"), iNazwa = idx("NAZWA"), iIlosc = idx("ILOSC"), iVat = idx("VAT"),
              iJm = idx("JM"), iNj = idx("NETTO_JEDN"), iN = idx("NETTO"), iKv = idx("KWOTAVAT"),
              iB = idx("BRUTTO"), iBj = idx("BRUTTO_JEDN"), iPkwiu = idx("PKWIU"), iKlasa = idx("KLASA"),
              iSymbol = idx("SYMBOL");
    const int n = L.rowCount();
    linie.reserve(size_t(n));
    for (int r = 0; r < n; ++r) {
        const auto v = [&](int i) { return L.valueAt(r, i); };
        const auto opt = [&](int i) -> std::optional<double> {
            const QVariant x = v(i);
            return x.isValid() && !x.isNull() ? std::optional<double>(x.toDouble()) : std::nullopt;
        };
        LiniaKorekty l;
        l.lp = v(iLp).toInt();
        l.nazwa = v(iNazwa).toString().trimmed();
        l.ilosc = opt(iIlosc);
        l.vat = v(iVat).toString().trimmed();
        l.jm = v(iJm).toString().trimmed();
        l.nettoJedn = opt(iNj);
        l.netto = v(iN).toDouble();
        l.kwotaVat = v(iKv).toDouble();
        l.brutto = v(iB).toDouble();
        l.bruttoJedn = opt(iBj);
        l.pkwiu = v(iPkwiu).toString().trimmed();
        l.klasa = v(iKlasa).toString().trimmed();
        l.symbol = v(iSymbol).toString().trimmed();
        linie.push_back(std::move(l));
    }
    return linie;
}

void TForm_Faktury_Koryg::L_poz_korBeforePost(k7::db::DataSet& ds)
{
    if (!edytowany(ds))
        return;
    const auto f = [&](const char* n) { return ds.fieldByName(QLatin1String(n)); };
    LiniaKorekty l;
    l.vat = f("VAT")->asString().trimmed();
    // A rate outside the program's list would be read as 0: the line keeps its editing and says so.
    if (!l.vat.isEmpty() && !StawkaWierszaDokumentu(l.vat)) {
        k7::messageBox(QStringLiteral("Uwaga"), OdmowaStawkiVat(QStringLiteral("VAT"), l.vat),
                       k7::MessageIcon::Warning, k7::MessageButton::Ok);
        throw k7::EAbort(QStringLiteral("Pozycja nie została zapisana."));
    }
    l.ilosc = liczbaPola(f("ILOSC"));
    l.nettoJedn = liczbaPola(f("NETTO_JEDN"));
    l.bruttoJedn = liczbaPola(f("BRUTTO_JEDN"));
    PrzeliczLinieKorekty(l, m_brutto, precyzja(m_okno));
    f("SYMBOL")->setAsString(l.symbol);
    f("VAT")->setAsString(l.vat);
    f("ILOSC")->setAsFloat(*l.ilosc);
    f("NETTO_JEDN")->setAsFloat(*l.nettoJedn);
    f("NETTO")->setAsFloat(l.netto);
    f("KWOTAVAT")->setAsFloat(l.kwotaVat);
    f("BRUTTO")->setAsFloat(l.brutto);
    f("BRUTTO_JEDN")->setAsFloat(*l.bruttoJedn);
    if (f("LP")->isNull()) {
        int lp = 0;
        for (const LiniaKorekty& x : LinieKorekty())
            lp = std::max(lp, x.lp);
        f("LP")->setAsInteger(lp + 1);
    }
}

void TForm_Faktury_Koryg::OtworzLinie()
{
    if (!Cn_Poz_Kor->isConnected()) {
        TForm_Engine_FireBird* e = Engine();
        if (!e)
            throw k7::Exception(QStringLiteral("Brak połączenia z bazą danych."));
        // The scratch file the data module uses, with the credentials configured for it.
        Cn_Poz_Kor->setDatabase(e->DB2->database());
        Cn_Poz_Kor->setUserName(e->DB2->userName());
        Cn_Poz_Kor->setPassword(e->DB2->password());
        Cn_Poz_Kor->open();
    }
    if (!L_poz_kor->isActive())
        L_poz_kor->open();
    const QString format = formatPrecyzji(precyzja(m_okno));
    for (const char* n : {"NETTO_JEDN", "NETTO", "BRUTTO", "BRUTTO_JEDN", "KWOTAVAT"})
        L_poz_kor->fieldByName(QLatin1String(n))->setDisplayFormat(format);
}

void TForm_Faktury_Koryg::KopiujLinie(const QString& sql, const QString& numer)
{
    OtworzLinie();
    k7::db::Query& L = *L_poz_kor;
    if (edytowany(L))
        L.cancel();
    TForm_Engine_FireBird& e = *Engine();
    k7::db::Query& Q = *e.Q_Pozycje;
    Q.close();
    Q.setSql(sql);
    Q.paramByName(QStringLiteral("NR"))->setAsString(numer);
    Q.open();
    L.disableControls();
    try {
        // One transaction for the whole copy: the lines are visible to the data module's connection
        // when it ends, as the printout needs them. A snapshot, in which the lines' data set reads what
        // it has just emptied: the scratch file is this desk's own, no other workstation holds its rows.
        k7::db::TransactionGuard t(*Cn_Poz_Kor, k7::db::TransactionGuard::Nesting::Refuse,
                                   k7::db::Connection::Isolation::Snapshot);
        Cn_Poz_Kor->execSql(QStringLiteral("DELETE FROM POZYCJE_KOR"));
        L.close();
        L.open();
        for (Q.first(); !Q.eof(); Q.next()) {
            const auto q = [&](const char* n) { return Q.fieldByName(QLatin1String(n)); };
            L.append();
            const auto f = [&](const char* n) { return L.fieldByName(QLatin1String(n)); };
            for (const char* n : {"LP", "NAZWA", "ILOSC", "VAT", "JM", "NETTO", "NETTO_JEDN", "KWOTAVAT",
                                  "BRUTTO", "PKWIU", "KLASA"})
                f(n)->setValue(q(n)->value());
            const double ilosc = q("ILOSC")->asFloat();
            if (ilosc != 0 && !q("ILOSC")->isNull())
                f("BRUTTO_JEDN")
                    ->setAsFloat(Zaokraglij(q("BRUTTO")->asFloat() / ilosc, unsigned(precyzja(m_okno))));
            L.post();
        }
        t.commit();
    } catch (...) {
        Q.close();
        L.enableControls();
        try {
            L.close();
            L.open();
        } catch (...) {
        }
        throw;
    }
    Q.close();
    L.first();
    L.enableControls();
}

// ---- starting and loading -------------------------------------------------------------------------

void TForm_Faktury_Koryg::PorzucBiezaca()
{
    // The previous document's unposted line goes; a new header that was never saved is simply dropped.
    if (L_poz_kor->isActive() && edytowany(*L_poz_kor))
        L_poz_kor->cancel();
    m_stan = Stan::Brak;
    m_numerZapisany.clear();
    m_tozsamoscZapisanej.reset();
    UstawBlokade(QString());
}

void TForm_Faktury_Koryg::UstawBlokade(const QString& numer)
{
    ZaleznosciDokumentu z;
    if (!numer.isEmpty() && Engine())
        try {
            z = CzytajZaleznosci(*Engine()->DB, Rodzina::Korygujaca, numer);
        } catch (const std::exception& ex) {
            // Unread, nothing is locked here: the save checks again and refuses what it must.
            ObslugaWyjatku(this, QStringLiteral("UstawBlokade()"), ex, false);
        }
    DBGrid_Pozycje_Kor->setReadOnly(z.pozycje);
    kontrolki::pokazBlokade(DBGrid_Pozycje_Kor, z.pozycje);
    lblBlokada->setText(z.powod);
    lblBlokada->setVisible(!z.powod.isEmpty());
}

bool TForm_Faktury_Koryg::CzytajKorygowana(const QString& numer, bool zaliczkowa)
{
    TForm_Engine_FireBird& e = *Engine();
    k7::db::Table& F = zaliczkowa ? *e.Faktury_zal : *e.Faktury;
    if (!F.isActive())
        F.open();
    if (!F.locate(zaliczkowa ? QStringLiteral("NR_F_ZAL") : QStringLiteral("NR_FAKTURY"), numer))
        return false;
    const auto f = [&](const char* n) { return F.fieldByName(QLatin1String(n)); };
    m_zaliczkowa = zaliczkowa;
    m_tozsamoscKorygowanej = TozsamoscWiersza(F);
    m_poprzednia.clear();
    m_sprzedawca = f("ID_SPRZEDAWCY")->asString();
    m_kontrahent = f("ID_KONTRAHENTA")->asString();
    rodzaj_faktury = f("RODZAJ")->asInteger();
    waluta = f("WALUTA")->asString();
    m_nettoPrzed = f("NETTO")->asFloat();
    m_vatPrzed = f("WARTOSCVAT")->asFloat();
    m_bruttoPrzed = f("BRUTTO")->asFloat();
    // Advance invoices have no basis column: always on net.
    m_brutto = false;
    if (!zaliczkowa && rodzaj_faktury != 6) {
        try {
            m_brutto = f("LICZOD")->asString() == QLatin1String("brutto");
        } catch (...) {
            m_brutto = false;
        }
    }
    DB_Nr_faktury->setText(numer);
    DB_Data_wyst->setText(k7::formatDateTime(QStringLiteral("yyyy-mm-dd"), f("DATA_WYST")->asDate()));
    return true;
}

void TForm_Faktury_Koryg::UwzglednijWczesniejsze(const QString& korygowana, const QString& biezaca)
{
    const StanPrzedKorekta s = UwzglednijWczesniejszeKorekty(*Engine()->DB, korygowana, biezaca,
                                                             {m_nettoPrzed, m_vatPrzed, m_bruttoPrzed, {}});
    m_nettoPrzed = s.netto;
    m_vatPrzed = s.vat;
    m_bruttoPrzed = s.brutto;
    m_poprzednia = s.poprzednia;
    m_stawkiPrzed =
        StawkiKorekty(CzytajLiniePrzed(*Engine()->DB, m_zaliczkowa, korygowana, biezaca), m_brutto);
}

std::pair<QString, QString> TForm_Faktury_Koryg::LiniePrzed() const
{
    const ZrodloLiniiPrzed z = LiniePrzedKorekta(m_zaliczkowa, DB_Nr_faktury->text(), m_poprzednia);
    return {z.sql, z.numer};
}

QString TForm_Faktury_Koryg::ProponowanyNumer(const QDate& data)
{
    TForm_Engine_FireBird& e = *Engine();
    const QVariantMap p{{QStringLiteral("ID"), m_idNumeracji}};
    const QString wzor =
        e.DB->selectValue(QStringLiteral("SELECT FORMAT FROM NUMERACJE WHERE ID_NUMERACJI = :ID"), p)
            .toString();
    const int stan =
        e.DB->selectValue(QStringLiteral("SELECT NRFAKTURYKOR FROM NUMERACJE WHERE ID_NUMERACJI = :ID"), p)
            .toInt();
    // A proposal never repeats a stored number: the counter restarts with a new month, and a correction
    // dated back into an earlier one carries the number of the month it was made in.
    const int licznik =
        WolnyLicznik(e, QStringLiteral("NRFAKTURYKOR"), stan, data, wzor, QStringLiteral("/KOR"));
    // What the save compares with the counter then: a rise since means another workstation saved.
    m_licznikNumeru = licznik;
    m_dataNumeru = data;
    m_wzor = wzor;
    return numer_faktury(licznik, data, wzor) + QStringLiteral("/KOR");
}

bool TForm_Faktury_Koryg::Rozpocznij(const QString& numer, bool zaliczkowa)
{
    TForm_Engine_FireBird* e = Engine();
    // 1. The document, its parties and its numbering must all be there; until they are, nothing changes.
    bool jest = false;
    int idNumeracji = 0;
    try {
        if (e && e->DB->isConnected()) {
            const QString naglowek = zaliczkowa ? QStringLiteral("FROM FAKTURY_ZAL WHERE NR_F_ZAL = :NR")
                                                : QStringLiteral("FROM FAKTURY WHERE NR_FAKTURY = :NR");
            const QVariantMap nr{{QStringLiteral("NR"), numer}};
            const QVariant s = e->DB->selectValue(QStringLiteral("SELECT ID_SPRZEDAWCY ") + naglowek, nr);
            const QVariant k = e->DB->selectValue(QStringLiteral("SELECT ID_KONTRAHENTA ") + naglowek, nr);
            const QVariant numeracja =
                s.isNull() ? QVariant()
                           : e->DB->selectValue(
                                 QStringLiteral("SELECT ID_NUMERACJI FROM SPRZEDAWCY WHERE IDENT = :S"),
                                 {{QStringLiteral("S"), s}});
            const QVariant kontrahent =
                k.isNull()
                    ? QVariant()
                    : e->DB->selectValue(QStringLiteral("SELECT IDENT FROM KONTRAHENCI WHERE IDENT = :K"),
                                         {{QStringLiteral("K"), k}});
            const QVariant wiersz =
                numeracja.isNull()
                    ? QVariant()
                    : e->DB->selectValue(
                          QStringLiteral("SELECT ID_NUMERACJI FROM NUMERACJE WHERE ID_NUMERACJI = :N"),
                          {{QStringLiteral("N"), numeracja}});
            jest = !kontrahent.isNull() && !wiersz.isNull();
            idNumeracji = wiersz.toInt();
            if (jest)
                jest = CzytajKorygowana(numer, zaliczkowa);
            if (jest)
                UwzglednijWczesniejsze(numer, QString());
        }
    } catch (const std::exception& ex) {
        ObslugaWyjatku(this, originNowa, ex, true);
        return true;
    }
    if (!jest) {
        uwaga(QStringLiteral("Nie znaleziono faktury, sprzedawcy lub kontrahenta dla wybranej pozycji !"));
        return false;
    }
    m_idNumeracji = idNumeracji;
    try {
        PorzucBiezaca();
        DB_Nr_f_koryg->setEnabled(true);
        CB_Data1->setDate(QDate::currentDate());
        DB_Nr_f_koryg->setText(ProponowanyNumer(CB_Data1->date()));
        nr_faktury_korygowanej = numer;
        k7::db::Table& F = zaliczkowa ? *e->Faktury_zal : *e->Faktury;
        CB_FormaPl->setEditText(F.fieldByName(QStringLiteral("FORMA_PL"))->asString());
        QString termin = F.fieldByName(QStringLiteral("TERMIN_PL"))->asString();
        if (termin.toLower() == QLatin1String("dzisiaj"))
            termin = QStringLiteral("Inne");
        ComboBox1->setEditText(termin);
        m_stan = Stan::Nowa;
        ComboBox1Change(ComboBox1);
        ED_Przyczyna->clear();
        const auto [sql, nr] = LiniePrzed();
        KopiujLinie(sql, nr);
        Wylicz(true);
        Label7->setVisible(true);
    } catch (const std::exception& ex) {
        // Half-copied lines (or another document's) are never saved as this correction.
        m_stan = Stan::Brak;
        ObslugaWyjatku(this, originNowa, ex, true);
    }
    return true;
}

bool TForm_Faktury_Koryg::NowaFakturaKoryg(const QString& numer)
{
    const bool r = Rozpocznij(numer, false);
    m_praca.zapamietaj();
    return r;
}

bool TForm_Faktury_Koryg::NowaFakturaKorygZal(const QString& numer)
{
    const bool r = Rozpocznij(numer, true);
    m_praca.zapamietaj();
    return r;
}

int TForm_Faktury_Koryg::Wczytaj(bool zaliczkowa)
{
    TForm_Engine_FireBird* e = Engine();
    if (!e)
        return -1;
    k7::db::Table& K = *e->Faktury_koryg;
    try {
        if (!K.isActive())
            K.open();
        if (K.isEmpty())
            return -1;
    } catch (...) {
        return -1;
    }
    const QString korygowana = K.fieldByName(QStringLiteral("NR_FAKTURY"))->asString();
    const QString numer = K.fieldByName(QStringLiteral("NR_F_KORYG"))->asString();
    try {
        {
            k7::db::Table& F = zaliczkowa ? *e->Faktury_zal : *e->Faktury;
            if (!F.isActive())
                F.open();
            if (!F.locate(zaliczkowa ? QStringLiteral("NR_F_ZAL") : QStringLiteral("NR_FAKTURY"), korygowana))
                return -1;
        }
        PorzucBiezaca();
        CzytajKorygowana(korygowana, zaliczkowa);
        UwzglednijWczesniejsze(korygowana, numer);
        m_idNumeracji =
            e->DB
                ->selectValue(QStringLiteral("SELECT ID_NUMERACJI FROM SPRZEDAWCY WHERE IDENT = :S"),
                              {{"S", m_sprzedawca}})
                .toInt();
        DB_Nr_f_koryg->setText(numer);
        // A stored correction keeps its number.
        DB_Nr_f_koryg->setEnabled(false);
        ComboBox1->setEditText(QStringLiteral("Inne"));
        CB_FormaPl->setEditText(K.fieldByName(QStringLiteral("FORMA_PL"))->asString());
        CB_Data1->setDate(K.fieldByName(QStringLiteral("DATA_WYST"))->asDate());
        CB_Data2->setDate(K.fieldByName(QStringLiteral("DATA_PL"))->asDate());
        ED_Przyczyna->setText(K.fieldByName(QStringLiteral("PRZYCZ_KOR"))->asString());
        m_stan = Stan::Zapisana;
        m_numerZapisany = numer;
        m_tozsamoscZapisanej = TozsamoscWiersza(K);
        UstawBlokade(numer);
        KopiujLinie(QStringLiteral("SELECT * FROM WYST_POZYCJE_KORYG WHERE NR_F_KORYG = :NR ORDER BY LP"),
                    numer);
        Label7->setVisible(false);
        Wylicz(false);
    } catch (const std::exception& ex) {
        m_stan = Stan::Brak;
        ObslugaWyjatku(this, originWczytaj, ex, true);
    }
    return 0;
}

int TForm_Faktury_Koryg::WczytajFakturaKoryg()
{
    const int r = Wczytaj(false);
    m_praca.zapamietaj();
    return r;
}

int TForm_Faktury_Koryg::WczytajFakturaKorygZal()
{
    const int r = Wczytaj(true);
    m_praca.zapamietaj();
    return r;
}

// ---- totals ---------------------------------------------------------------------------------------

void TForm_Faktury_Koryg::ZapiszStawki()
{
    TForm_Engine_FireBird& e = *Engine();
    k7::db::Connection& db2 = *e.DB2;
    {
        k7::db::TransactionGuard t(db2, k7::db::TransactionGuard::Nesting::Join);
        db2.execSql(QStringLiteral("DELETE FROM STAWKIVAT"));
        for (const StawkaKorekty& s : m_stawki)
            db2.execSql(QStringLiteral("INSERT INTO STAWKIVAT (VAT, NETTO, KWOTAVAT, BRUTTO, SYMBOL) "
                                       "VALUES (:VAT, :NETTO, :KWOTAVAT, :BRUTTO, :SYMBOL)"),
                        {{QStringLiteral("VAT"), s.vat},
                         {QStringLiteral("NETTO"), s.netto},
                         {QStringLiteral("KWOTAVAT"), s.kwotaVat},
                         {QStringLiteral("BRUTTO"), s.brutto},
                         {QStringLiteral("SYMBOL"), s.symbol}});
        t.commit();
    }
    if (e.stawkiVAT->isActive())
        e.stawkiVAT->refresh();
}

void TForm_Faktury_Koryg::Wylicz(bool nowa)
{
    Przelicz(nowa, true);
}

void TForm_Faktury_Koryg::Przelicz(bool nowa, bool stawkiDoTabeli)
{
    try {
        const std::vector<LiniaKorekty> linie = LinieKorekty();
        // With nothing started or loaded the shared per-rate table and the totals stay as they are; a
        // correction whose every line was deleted removes everything, and its differences say so.
        if (linie.empty() && m_stan == Stan::Brak)
            return;
        m_stawki = StawkiKorekty(linie, m_brutto);
        if (stawkiDoTabeli)
            ZapiszStawki();
        m_roznice = m_zaliczkowa && !nowa ? RozniceZaliczki(linie) : RozniceStawek(m_stawki, m_stawkiPrzed);
        roznica_netto = roznica_vat = roznica_brutto = 0;
        if (!nowa) {
            // The header states the sum of the rate rows: of an advance, the change of its tax (gross 0,00
            // when only the order changed).
            const RoznicaKorekty r = RoznicaKorektyZRoznic(m_roznice, precyzja(m_okno));
            roznica_netto = r.netto;
            roznica_vat = r.vat;
            roznica_brutto = r.brutto;
        }
        PokazWynik();
    } catch (const std::exception& ex) {
        ObslugaWyjatku(this, QStringLiteral("Wylicz()"), ex, true);
    }
}

// A correction of an advance invoice: the amount received stays and is split again over the corrected order,
// so its rows are the change of the advance's tax by rate.
std::vector<StawkaKorekty> TForm_Faktury_Koryg::RozniceZaliczki(const std::vector<LiniaKorekty>& linie) const
{
    std::vector<StawkaKorekty> roznice;
    for (const UdzialStawki& u : ZmianaKorektyZaliczki(*Engine()->DB, DB_Nr_faktury->text(), m_numerZapisany,
                                                       LiczTabeleStawek(PozycjeStawek(linie), false).wiersze))
        roznice.push_back({u.vat, u.netto, u.kwotaVat, u.brutto, StawkaZTekstu(u.vat).symbol});
    return roznice;
}

void TForm_Faktury_Koryg::PokazWynik()
{
    ED_Netto->setText(DwaMiejsca(roznica_netto));
    ED_VAT->setText(DwaMiejsca(roznica_vat));
    ED_Brutto->setText(DwaMiejsca(roznica_brutto));
    ED_Slownie->setText(KwotaSlownieKoryg(waluta, roznica_brutto));
}

void TForm_Faktury_Koryg::DBGrid_Pozycje_KorExit()
{
    // Leaving the grid keeps the line being edited: the totals are of the posted lines.
    Wylicz(false);
}

void TForm_Faktury_Koryg::ComboBox1Change(QObject*)
{
    try {
        CB_Data2->setDate(TerminPlatnosciKorekty(CB_Data1->date(), ComboBox1->currentText()));
    } catch (...) {
    }
}

// ---- saving ---------------------------------------------------------------------------------------

bool TForm_Faktury_Koryg::SprawdzNrFakturyKorygujacej(QString& tekst)
{
    const QString numer = DB_Nr_f_koryg->text();
    tekst = QStringLiteral(": '") + numer + QLatin1Char('\'');
    bool jest = false;
    try {
        TForm_Engine_FireBird& e = *Engine();
        jest =
            !e.DB->selectValue(QStringLiteral("SELECT NR_F_KORYG FROM FAKTURY_KORYG WHERE NR_F_KORYG = :NR"),
                               {{QStringLiteral("NR"), numer}})
                 .isNull();
        if (jest)
            DB_Nr_f_koryg->setText(ProponowanyNumer(QDate::currentDate()));
    } catch (const std::exception& ex) {
        ObslugaWyjatku(this, QStringLiteral("SprawdzNrFakturyKorygujacej()"), ex, true);
    }
    return jest;
}

bool TForm_Faktury_Koryg::btnZapiszClick(QObject*)
{
    // A date still being typed is taken, or refused by name, before any date is read.
    if (!k7::acceptTypedDates(this))
        return false;
    if (ED_Przyczyna->text().isEmpty()) {
        uwaga(QStringLiteral("Nie podano przyczyny korekty"));
        return false;
    }
    // Nothing started or loaded: nothing to save (and no lines are ever appended a second time).
    if (m_stan == Stan::Brak)
        return false;
    TForm_Engine_FireBird* e = Engine();
    // The line being edited first, so that the stored totals include its last change.
    try {
        if (L_poz_kor->isActive() && edytowany(*L_poz_kor))
            L_poz_kor->post();
    } catch (const std::exception& ex) {
        ObslugaWyjatku(this, originZapisz, ex, true);
        return false;
    }
    // The stored differences are those of the lines as they are now; the per-rate table is the
    // printout's and is rebuilt when it prints.
    Przelicz(false, false);
    const bool nowa = m_stan == Stan::Nowa;
    const QString proponowany = nowa ? DB_Nr_f_koryg->text() : m_numerZapisany;
    if (proponowany.trimmed().isEmpty()) {
        uwaga(QStringLiteral("Nie podano numeru faktury korygującej"));
        return false;
    }
    Dokument dokument = DokumentKorekty();
    dokument.naglowek.numer = proponowany;
    // A stored correction is written over only while its number holds it.
    dokument.tozsamosc = nowa ? std::nullopt : m_tozsamoscZapisanej;
    ZapisEdytora z;
    z.idNumeracji = m_idNumeracji;
    z.licznik = QStringLiteral("NRFAKTURYKOR");
    z.licznikInnejRodziny = std::pair{z.licznik, QStringLiteral("/KOR")};
    z.format = m_wzor;
    z.data = m_dataNumeru;
    if (nowa && m_licznikNumeru >= 0)
        z.widziane.insert(z.licznik, m_licznikNumeru);
    z.wczytana = !nowa;
    z.wczytany = nowa ? QString() : m_numerZapisany;
    if (nowa)
        z.brakNumeracji = QStringLiteral("Nie znaleziono numeracji sprzedawcy %1.").arg(m_sprzedawca);
    // The corrected document may have been deleted while the editor was open: a correction of it could
    // never be loaded again.
    const QString korygowana = DB_Nr_faktury->text();
    const bool zaliczkowa = m_zaliczkowa;
    z.sprawdz = [korygowana, zaliczkowa](RepozytoriumDokumentow& repo) {
        if (!repo.Istnieje(zaliczkowa ? Rodzina::Zaliczkowa : Rodzina::Faktura, korygowana))
            throw OdmowaZapisu(QStringLiteral("Faktura korygowana '%1' nie istnieje już w zbiorze faktur.\n"
                                              "Korekta nie została zapisana.")
                                   .arg(korygowana));
    };
    z.dokument = dokument;
    WynikZapisuEdytora w;
    try {
        // Header, counter and lines: all or nothing, through the one save of documents.
        w = ZapiszDokumentEdytora(*e->DB, z);
        if (!w.zapisany && w.odmowa.isEmpty() && w.blad)
            std::rethrow_exception(w.blad);
    } catch (const std::exception& ex) {
        ObslugaWyjatku(this, originZapisz, ex, true);
        return false;
    }
    if (!w.zapisany) {
        if (!w.zajety) {
            uwaga(w.odmowa);
            return false;
        }
        // A number typed by hand that a stored corrective invoice holds: the field shows a proposal.
        QString tekst;
        SprawdzNrFakturyKorygujacej(tekst);
        uwaga(QStringLiteral("Podany numer faktury korygującej") + tekst +
              QStringLiteral(" istnieje już w zbiorze faktur.\nNależy zmienić numer faktury korygującej."));
        return false;
    }
    const QString numer = w.numer;
    if (!w.numerKolizji.isEmpty()) {
        DB_Nr_f_koryg->setText(numer);
        uwaga(
            QStringLiteral("Inne stanowisko zapisało w tej samej chwili dokument o numerze %1. Ten dokument "
                           "zapisano pod numerem %2.")
                .arg(w.numerKolizji, numer));
    }
    m_stan = Stan::Zapisana;
    m_numerZapisany = numer;
    m_tozsamoscZapisanej = w.tozsamosc;
    if (m_okno)
        m_okno->SetStatusPanel(2, QStringLiteral("Zapisano: faktura korygująca nr %1").arg(numer));
    Label7->setVisible(false);
    DB_Nr_f_koryg->setEnabled(false);
    m_praca.zapamietaj();
    // The shared tables show what was stored; the header row stands on the saved corrective invoice. Lists
    // that cannot be read again leave it stored: the window closes as saved all the same.
    PoZapisie(this, originZapisz, [&] {
        for (k7::db::Table* tab : {e->Faktury_koryg, e->Numeracje})
            if (tab->isActive())
                tab->refresh();
        if (e->Faktury_koryg->isActive())
            e->Faktury_koryg->locate(QStringLiteral("NR_F_KORYG"), numer);
        // The register's lists and the amount still due under them.
        if (m_okno && m_okno->Uslugi().listy)
            m_okno->Uslugi().listy->OdswiezListy();
    });
    close();
    return true;
}

// ---- output ---------------------------------------------------------------------------------------

QString TForm_Faktury_Koryg::NapisPodgladu(const QString& obecny) const
{
    if (checkOrgKopia->isChecked())
        return QStringLiteral("ORYGINAŁ");
    if (checkBezNapisu->isChecked())
        return QString();
    if (checkOrgKopia2->isChecked())
        return QStringLiteral("ORYGINAŁ\\KOPIA");
    if (checkDuplikat->isChecked())
        return QStringLiteral("DUPLIKAT");
    return obecny;
}

QList<std::pair<QString, QString>> TForm_Faktury_Koryg::Kopie(const QString& numer) const
{
    const QString tytul = QStringLiteral("Faktura kor. ") + numer;
    QList<std::pair<QString, QString>> wydruki;
    if (checkOrgKopia->isChecked()) {
        wydruki << std::pair{QStringLiteral("ORYGINAŁ"), tytul + QStringLiteral(" oryginał")}
                << std::pair{QStringLiteral("KOPIA"), tytul + QStringLiteral(" kopia")};
    } else if (checkBezNapisu->isChecked()) {
        wydruki << std::pair{QString(), tytul};
    } else if (checkOrgKopia2->isChecked()) {
        wydruki << std::pair{QStringLiteral("ORYGINAŁ / KOPIA"), tytul};
    } else if (checkDuplikat->isChecked()) {
        wydruki << std::pair{QStringLiteral("DUPLIKAT"), tytul};
    } else {
        wydruki << std::pair{QStringLiteral("ORYGINAŁ"), tytul + QStringLiteral(" oryginał")};
        const int K = TekstNaCalkowita(kontrolki::liczbaKopii(ComboBox8->currentText()));
        for (int i = 1; i <= K; ++i)
            wydruki << std::pair{QStringLiteral("KOPIA"),
                                 tytul + QStringLiteral(" kopia ") + QString::number(i)};
    }
    return wydruki;
}

Dokument TForm_Faktury_Koryg::DokumentKorekty() const
{
    Dokument d;
    d.rodzina = Rodzina::Korygujaca;
    NaglowekDokumentu& n = d.naglowek;
    n.numer = DB_Nr_f_koryg->text();
    n.nrKorygowanej = DB_Nr_faktury->text();
    d.tozsamoscPodstawy = m_tozsamoscKorygowanej;
    n.dataWystawienia = CB_Data1->date();
    n.dataPlatnosci = CB_Data2->date();
    n.terminPlatnosci = ComboBox1->currentText();
    n.formaPlatnosci = CB_FormaPl->currentText();
    n.przyczynaKorekty = ED_Przyczyna->text();
    n.netto = roznica_netto;
    n.vat = roznica_vat;
    n.brutto = roznica_brutto;
    for (const LiniaKorekty& l : LinieKorekty()) {
        PozycjaDokumentu p;
        p.lp = l.lp;
        p.nazwa = l.nazwa;
        p.ilosc = l.ilosc.value_or(0);
        p.vat = l.vat;
        p.jm = l.jm;
        p.nettoJedn = l.nettoJedn.value_or(0);
        p.netto = l.netto;
        p.kwotaVat = l.kwotaVat;
        p.brutto = l.brutto;
        p.pkwiu = l.pkwiu;
        p.klasa = l.klasa;
        p.nrFaktury = n.nrKorygowanej;
        d.pozycje.push_back(std::move(p));
    }
    d.sumy = TabelaDokumentu(d, m_brutto).wiersze;
    for (const StawkaKorekty& s : m_roznice)
        d.roznice.push_back({s.vat, s.netto, s.kwotaVat, s.brutto});
    return d;
}

void TForm_Faktury_Koryg::btnPodgladClick(QObject*)
{
    if (!m_wydruk || !k7::acceptTypedDates(this))
        return;
    Wylicz(false);
    PodgladKorekty(m_okno, *m_wydruk, DokumentKorekty(), *Engine(),
                   NapisPodgladu(m_wydruk->QRLabel25.caption()), m_numerZapisany);
}

void TForm_Faktury_Koryg::btnDrukujClick(QObject*)
{
    if (!m_wydruk || !k7::acceptTypedDates(this))
        return;
    Wylicz(false);
    if (!PrzyczynaPodana(ED_Przyczyna->text()))
        return;
    if (checkZapisz->isChecked())
        btnZapiszClick(btnZapisz);
    DrukujKorekte(m_okno, *m_wydruk, DokumentKorekty(), *Engine(), Kopie(m_numerZapisany));
}

// ---- the printout, from the editor and from the lists ----------------------------------------------

namespace {

// The window's print options and document state as they stand now; without a window the printout keeps
// what it was given last.
bool Wypelnij(TForm_MainFaktury* o, TQR_Faktura_Koryg& r, const Dokument& d, TForm_Engine_FireBird& e)
{
    if (o)
        r.Wczytaj(OdczytajStanDokumentu(*o), o->UstawieniaWydrukow(), e);
    return r.Wczytaj(d, o ? o->UstawieniaWydrukow() : r.Ustawienia(), e);
}

} // namespace

bool PrzyczynaPodana(const QString& przyczyna)
{
    if (przyczyna.isEmpty())
        uwaga(QStringLiteral("Nie podano przyczyny korekty"));
    return !przyczyna.isEmpty();
}

void PodgladKorekty(TForm_MainFaktury* o, TQR_Faktura_Koryg& r, const Dokument& d, TForm_Engine_FireBird& e,
                    const QString& napis, const QString& numer)
{
    r.QRLabel25.setCaption(napis);
    if (!Wypelnij(o, r, d, e))
        return;
    r.QuickRep1.setReportTitle(QStringLiteral("Faktura kor. ") + numer);
    r.liczba_stron = r.QuickRep1.prepare();
    if (o)
        o->podglad_otwarty = true;
    try {
        r.QuickRep1.preview();
    } catch (...) {
        if (o)
            o->podglad_otwarty = false;
        throw;
    }
    if (o)
        o->podglad_otwarty = false;
}

void DrukujKorekte(TForm_MainFaktury* o, TQR_Faktura_Koryg& r, const Dokument& d, TForm_Engine_FireBird& e,
                   const QList<std::pair<QString, QString>>& kopie)
{
    bool doPdf = false;
    QString drukarka;
    if (o) {
        const UstawieniaProgramu u = o->Uslugi().ustawienia->Ustawienia();
        doPdf = o->Uslugi().edytor->WydrukDoPdf();
        o->Uslugi().edytor->UstawWydrukDoPdf(false);
        drukarka = doPdf ? u.drukarkaPDF : u.drukarka;
    }
    r.UstawDrukarke(drukarka);
    if (!Wypelnij(o, r, d, e))
        return;
    r.liczba_stron = r.QuickRep1.prepare();
    r.Drukuj(kopie, doPdf);
}

void TForm_Faktury_Koryg::sbtnDrukujPDFClick(QObject*)
{
    if (!k7::acceptTypedDates(this))
        return;
    Wylicz(false);
    TForm_MainFaktury* o = m_okno;
    if (!o || o->Uslugi().ustawienia->Ustawienia().drukarkaPDF.isEmpty()) {
        k7::messageBox(QStringLiteral("Błąd!"),
                       QStringLiteral("Proszę wybrać drukarkę PDF w panelu Adminstracja"),
                       k7::MessageIcon::None, k7::MessageButton::Ok);
        return;
    }
    o->Uslugi().edytor->UstawWydrukDoPdf(true);
    btnDrukujClick(sbtnDrukujPDF);
}

// ---- window ---------------------------------------------------------------------------------------

void TForm_Faktury_Koryg::btnZamknijClick(QObject*)
{
    close();
}

void TForm_Faktury_Koryg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    try {
        OtworzLinie();
    } catch (const std::exception& ex) {
        ObslugaWyjatku(this, QStringLiteral("FormShow()"), ex, false);
    }
    if (ED_Przyczyna->isEnabled())
        ED_Przyczyna->setFocus();
    m_praca.zapamietaj();
}

void TForm_Faktury_Koryg::closeEvent(QCloseEvent* e)
{
    if (isVisible() && m_stan != Stan::Brak &&
        !m_praca.moznaZamknac([this] { return btnZapiszClick(btnZapisz); })) {
        e->ignore();
        return;
    }
    // The pending line is dropped; the lines stay in the scratch table until the next start or load.
    try {
        if (L_poz_kor->isActive() && edytowany(*L_poz_kor))
            L_poz_kor->cancel();
    } catch (...) {
    }
    if (m_stan == Stan::Nowa)
        m_stan = Stan::Brak;
    QDialog::closeEvent(e);
}

void TForm_Faktury_Koryg::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}
