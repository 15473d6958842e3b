#include "documents/Wezwanie.h"

#include "common/NazwaStrony.h"
#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "data/Naleznosc.h"
#include "data/TozsamoscDokumentu.h"
#include "documents/DrukDokumentow.h"
#include "documents/Odsetki.h"
#include "documents/WezwanieDruk.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/report/ReportFiles.h"
#include "platform/system/Formats.h"
#include "platform/system/Printers.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/Events.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/NumberInput.h"
#include "printouts/DrukarkaWydruku.h"
#include "printouts/ElementyWydruku.h"
#include "printouts/PlikPdf.h"
#include "shell/IListyDokumentow.h"
#include "shell/IUstawieniaProgramu.h"
#include "shell/MainFaktury.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString pole(k7::db::DataSet& ds, const char* nazwa)
{
    return ds.fieldByName(QLatin1String(nazwa))->asString();
}

// The party's name as the demand prints it: the firm, else the person's name.
QString nazwa(k7::db::DataSet& ds)
{
    const k7::db::Field* osoba = ds.findField(QStringLiteral("NAZWISKO"));
    return NazwaStrony(pole(ds, "FIRMA"), osoba ? osoba->asString() : QString());
}

} // namespace

void PrzygotujWezwanie(TForm_Engine_FireBird& e)
{
    k7::db::Table& f = *e.Faktury;
    auto ustaw = [&](k7::db::Query* q, const QString& sql, const QString& param, const QString& wartosc) {
        q->close();
        q->setSql(sql);
        q->paramByName(param)->setAsString(wartosc);
        q->open();
    };
    ustaw(e.Q_Pozycje, QStringLiteral("SELECT * FROM Wyst_pozycje WHERE Nr_faktury=:Nr_faktury"),
          QStringLiteral("Nr_faktury"), pole(f, "NR_FAKTURY"));
    ustaw(e.Q_Kontrahenci, QStringLiteral("SELECT * FROM Kontrahenci WHERE Ident=:Ident"),
          QStringLiteral("Ident"), pole(f, "ID_KONTRAHENTA"));
    ustaw(e.Q_Sprzedawcy, QStringLiteral("SELECT * FROM Sprzedawcy WHERE Ident=:Ident"),
          QStringLiteral("Ident"), pole(f, "ID_SPRZEDAWCY"));
    const QString nr = e.L_Faktury->isActive() && !e.L_Faktury->isEmpty() ? pole(*e.L_Faktury, "NR_FAKTURY")
                                                                          : pole(f, "NR_FAKTURY");
    ustaw(e.Q_Faktury, QStringLiteral("SELECT * FROM Faktury WHERE Nr_faktury=:nr_faktury"),
          QStringLiteral("nr_faktury"), nr);
}

TDlg_Wezwanie::TDlg_Wezwanie(TForm_MainFaktury& okno, QWidget* owner) : QDialog(owner), m_okno(okno)
{
    Buduj();
    FormCreate();
}

// FormClose: the printout goes with the dialog.
TDlg_Wezwanie::~TDlg_Wezwanie() = default;

TQR_Wezwanie& TDlg_Wezwanie::Raport() const
{
    return *m_raport;
}

void TDlg_Wezwanie::Buduj()
{
    setWindowTitle(QStringLiteral("Wezwanie do zapłaty"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // The pickers show the long date with Polish month names.
    setLocale(QLocale(QLocale::Polish, QLocale::Poland));
    QFont gruba = font();
    gruba.setBold(true);

    auto* uklad = new QVBoxLayout(this);

    auto* podstawa = new QGroupBox(QStringLiteral(" Treść podstawowa "), this);
    auto* g1 = new QGridLayout(podstawa);
    auto wartosc = [&](QWidget* rodzic) {
        auto* l = new QLabel(rodzic);
        l->setFont(gruba);
        l->setMinimumWidth(200);
        // Room above the capitals for their accents ("Ś", "Ż").
        l->setMinimumHeight(QFontMetrics(gruba).height() + 6);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return l;
    };
    g1->addWidget(new QLabel(QStringLiteral("Dłużnik"), podstawa), 0, 0);
    DBText1 = wartosc(podstawa);
    g1->addWidget(DBText1, 0, 1, 1, 3);
    g1->addWidget(new QLabel(QStringLiteral("Wierzyciel"), podstawa), 1, 0);
    DBText2 = wartosc(podstawa);
    g1->addWidget(DBText2, 1, 1, 1, 3);
    Label4 = new QLabel(QStringLiteral("Faktura"), podstawa);
    g1->addWidget(Label4, 2, 0);
    DBText3 = wartosc(podstawa);
    g1->addWidget(DBText3, 2, 1, 1, 3);
    PanelKwot = new QWidget(podstawa);
    auto* pk = new QHBoxLayout(PanelKwot);
    pk->setContentsMargins(0, 0, 0, 0);
    pk->addWidget(new QLabel(QStringLiteral("Wpłacono"), PanelKwot));
    DBText4 = wartosc(PanelKwot);
    DBText4->setMinimumWidth(80);
    pk->addWidget(DBText4);
    pk->addWidget(new QLabel(QStringLiteral("Pozostało"), PanelKwot));
    DBText5 = wartosc(PanelKwot);
    DBText5->setMinimumWidth(80);
    pk->addWidget(DBText5);
    pk->addStretch();
    g1->addWidget(PanelKwot, 3, 0, 1, 4);
    g1->addWidget(new QLabel(QStringLiteral("Termin uregulowania płatności"), podstawa), 4, 0, 1, 2);
    DataPlatnosci = new k7::DateEdit(podstawa);
    DataPlatnosci->setCalendarPopup(true);
    DataPlatnosci->setDisplayFormat(QStringLiteral("d MMMM yyyy"));
    g1->addWidget(DataPlatnosci, 4, 2, 1, 2);
    chbOstateczneWezwanie = new QCheckBox(QStringLiteral("Ostateczne wezwanie"), podstawa);
    g1->addWidget(chbOstateczneWezwanie, 5, 0, 1, 4);
    uklad->addWidget(podstawa);

    auto* odsetki = new QGroupBox(QStringLiteral(" Odsetki "), this);
    auto* g2 = new QGridLayout(odsetki);
    checkLiczyc = new QCheckBox(QStringLiteral("Umieszczać informację o odsetkach"), odsetki);
    g2->addWidget(checkLiczyc, 0, 0, 1, 4);
    g2->addWidget(new QLabel(QStringLiteral("Odsetki "), odsetki), 1, 0);
    ED_Odsetki = new QLineEdit(QStringLiteral("0"), odsetki);
    ED_Odsetki->setMaximumWidth(80);
    g2->addWidget(ED_Odsetki, 1, 1);
    g2->addWidget(new QLabel(QStringLiteral("% w skali roku"), odsetki), 1, 2, 1, 2);
    Label7 = new QLabel(QStringLiteral("Liczone od dnia"), odsetki);
    g2->addWidget(Label7, 2, 0);
    DataOd = new k7::DateEdit(odsetki);
    DataOd->setCalendarPopup(true);
    DataOd->setDisplayFormat(QStringLiteral("d MMMM yyyy"));
    g2->addWidget(DataOd, 2, 1);
    g2->addWidget(new QLabel(QStringLiteral("Liczone do dnia"), odsetki), 2, 2);
    DataDo = new k7::DateEdit(odsetki);
    DataDo->setCalendarPopup(true);
    DataDo->setDisplayFormat(QStringLiteral("d MMMM yyyy"));
    g2->addWidget(DataDo, 2, 3);
    Label9 = new QLabel(QStringLiteral("Kwota odsetek"), odsetki);
    g2->addWidget(Label9, 3, 0);
    ED_Kwota = new QLineEdit(QStringLiteral("0"), odsetki);
    ED_Kwota->setReadOnly(true);
    ED_Kwota->setMaximumWidth(100);
    g2->addWidget(ED_Kwota, 3, 1);
    Label11 = new QLabel(QStringLiteral("Razem"), odsetki);
    g2->addWidget(Label11, 3, 2, Qt::AlignRight);
    auto* dni = new QHBoxLayout;
    ED_IleDni = new QLineEdit(odsetki);
    ED_IleDni->setReadOnly(true);
    ED_IleDni->setMaximumWidth(60);
    dni->addWidget(ED_IleDni);
    Label8 = new QLabel(QStringLiteral("dni."), odsetki);
    dni->addWidget(Label8);
    dni->addStretch();
    g2->addLayout(dni, 3, 3);
    uklad->addWidget(odsetki);

    auto* stopka = new QGroupBox(QStringLiteral(" Treść na stopce "), this);
    auto* g3 = new QVBoxLayout(stopka);
    Memo1 = new QPlainTextEdit(stopka);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setPlainText(QStringLiteral("W razie stwierdzenia braku wpłaty w określonym powyżej terminie - \n"
                                       "sprawa zostanie skierowana na drogę postępowania sądowego, a \n"
                                       "następnie egzekucyjnego, co narazi Państwa na dodatkowe koszty."));
    Memo1->setFixedHeight(70);
    g3->addWidget(Memo1);
    uklad->addWidget(stopka);

    auto* przyciski = new QHBoxLayout;
    btnPodglad = new QPushButton(QStringLiteral("&Podgląd"), this);
    btnPodglad->setToolTip(QStringLiteral("Podgląd"));
    btnDrukuj = new QPushButton(QStringLiteral("&Druk"), this);
    btnDrukuj->setToolTip(QStringLiteral("Drukuj"));
    SpeedButton1 = new QPushButton(QStringLiteral("Druk P&DF"), this);
    SpeedButton1->setToolTip(QStringLiteral("Drukuj do PDF"));
    btnZamknij = new QPushButton(QStringLiteral("&Anuluj"), this);
    btnZamknij->setToolTip(QStringLiteral("Zamknij"));
    for (QPushButton* b : {btnPodglad, btnDrukuj, SpeedButton1, btnZamknij}) {
        b->setAutoDefault(false);
        przyciski->addWidget(b);
    }
    uklad->addLayout(przyciski);
    setFixedWidth(470);

    k7::onClick(btnPodglad, this, [this] { btnPodgladClick(); });
    k7::onClick(btnDrukuj, this, [this] { btnDrukujClick(); });
    k7::onClick(SpeedButton1, this, [this] { SpeedButton1Click(); });
    k7::onClick(btnZamknij, this, [this] { btnZamknijClick(); });
    // The interest is recomputed on a text set in code as well, so this listens to every change.
    connect(ED_Odsetki, &QLineEdit::textChanged, this,
            k7::events::bind(ED_Odsetki, this, [this] { ED_OdsetkiChange(); }));
    connect(ED_Odsetki, &QLineEdit::editingFinished, this, k7::events::bind(ED_Odsetki, this, [this] {
                double stawka = 0;
                if (!ED_Odsetki->text().trimmed().isEmpty())
                    k7::readNumber(ED_Odsetki, QStringLiteral("Odsetki"), stawka);
            }));
    k7::onClick(checkLiczyc, this, [this] {
        try {
            PrzeliczOdsetki();
        } catch (...) {
        }
        if (ED_Odsetki->text().isEmpty())
            ED_Kwota->setText(QStringLiteral("0"));
    });
    for (QDateEdit* d : {DataOd, DataDo, DataPlatnosci})
        connect(d, &QDateEdit::dateChanged, this, k7::events::bind(d, this, [this] { PrzeliczOdsetki(); }));
}

void TDlg_Wezwanie::FormCreate()
{
    m_raport = std::make_unique<TQR_Wezwanie>(m_okno);
    DataPlatnosci->setDate(QDate::currentDate().addDays(14));
    DataDo->setDate(QDate::currentDate());
}

void TDlg_Wezwanie::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the program's own show fills the dialog: the window manager's (the dialog restored from
    // minimised, the desktop switched back) would put back what it starts with over what was typed, and
    // take that for the work nothing is lost of.
    if (!event->spontaneous())
        FormShow();
}

bool TDlg_Wezwanie::trybListy() const
{
    return m_okno.Uslugi().listy && m_okno.Uslugi().listy->LiczbaZaznaczonychFaktur() >= 2;
}

void TDlg_Wezwanie::FormShow()
{
    TForm_Engine_FireBird& e = *m_okno.Engine;
    k7::db::Query& qf = *e.Q_Faktury;
    DBText1->setText(e.Q_Kontrahenci->isActive() ? nazwa(*e.Q_Kontrahenci) : QString());
    DBText2->setText(e.Q_Sprzedawcy->isActive() ? nazwa(*e.Q_Sprzedawcy) : QString());
    m_odczyt.reset();
    m_odmowa.clear();
    if (qf.isActive()) {
        const QString numer = pole(qf, "NR_FAKTURY");
        DBText3->setText(numer);
        // One reading of the invoice: what the dialog shows, the interest it works out and what the page
        // prints are of one document, the one the list stands on and no other stored under its number since.
        m_odczyt = CzytajFaktureWezwania(*e.DB, numer);
        if (const std::optional<qint64> wiersz = TozsamoscWiersza(qf);
            m_odczyt && wiersz && m_odczyt->tozsamosc != wiersz) {
            m_odczyt.reset();
            m_odmowa = OdmowaOdczytu(numer, wiersz);
            if (!trybListy())
                k7::messageBox(QStringLiteral("Uwaga"), m_odmowa, k7::MessageIcon::Warning,
                               k7::MessageButton::Ok);
        }
        PokazKwoty();
        DataOd->setDate(qf.fieldByName(QStringLiteral("DATA_PL"))->asDate().addDays(1));
    }
    PrzeliczOdsetki();
    // An invoice not yet overdue has no interest to count: the period ends where it starts, never before.
    DataDo->setDate(qMax(QDate::currentDate(), DataOd->date()));
    const bool jedna = !trybListy();
    for (QWidget* w : std::initializer_list<QWidget*>{DataOd, DBText3, ED_Kwota, ED_IleDni, Label4, Label7,
                                                      Label8, Label9, Label11})
        w->setVisible(jedna);
    if (!jedna)
        PanelKwot->setVisible(false);
    m_praca.zapamietaj();
}

void TDlg_Wezwanie::PrzeliczOdsetki()
{
    TForm_Engine_FireBird& e = *m_okno.Engine;
    k7::db::Query& qf = *e.Q_Faktury;
    if (!qf.isActive() || !m_raport)
        return;
    // The interest runs on what is still due; an invoice with nothing due is not demanded at all.
    const Naleznosc n = naleznosc();
    const bool zPozostalym = CosDoZaplaty(n);
    const double podstawa = n.pozostalo;
    PanelKwot->setVisible(zPozostalym && !trybListy());
    m_raport->PozostaloLabel.setEnabled(zPozostalym);
    m_raport->qrdbtxtPOZOSTALO.setEnabled(zPozostalym);
    if (checkLiczyc->isChecked()) {
        // "Liczone od dnia" is the first day of delay: the days run from the day before it, as the list
        // form counts them from the due date.
        double stawka = 0;
        const bool stawkaJest = CzytajStawke(ED_Odsetki->text(), stawka);
        const OdsetkiZwloki o =
            Odsetki(podstawa, stawkaJest ? stawka : 0, DataOd->date().addDays(-1), DataDo->date());
        ED_IleDni->setText(QString::number(o.dni));
        // A rate that is no number shows no interest rather than the one of the number it starts with.
        if (stawkaJest)
            ED_Kwota->setText(LiczbaKrotko(o.kwota));
        else
            ED_Kwota->setText(ED_Odsetki->text().isEmpty() ? QStringLiteral("0") : QString());
    }
    m_raport->KwotaOdsetek.setCaption(ED_Kwota->text() + QLatin1Char(' ') +
                                      (m_odczyt ? m_odczyt->waluta : QString()));
}

Naleznosc TDlg_Wezwanie::naleznosc()
{
    return m_odczyt ? m_odczyt->naleznosc : Naleznosc{};
}

void TDlg_Wezwanie::PokazKwoty()
{
    // Amounts with two decimals, as everywhere else in the program.
    const Naleznosc n = naleznosc();
    for (auto [tekst, kwota] : {std::pair{DBText4, n.wplacono}, std::pair{DBText5, n.pozostalo}})
        tekst->setText(k7::floatToStrF(kwota, k7::FloatFormat::Fixed, 15, 2));
}

std::optional<FakturaWezwania> TDlg_Wezwanie::CzytajPonownie()
{
    TForm_Engine_FireBird& e = *m_okno.Engine;
    const QString numer = m_odczyt->numer;
    std::optional<FakturaWezwania> teraz = CzytajFaktureWezwania(*e.DB, numer);
    const auto odmowa = [](const QString& t) {
        k7::messageBox(QStringLiteral("Uwaga"), t, k7::MessageIcon::Warning, k7::MessageButton::Ok);
    };
    if (!teraz || teraz->tozsamosc != m_odczyt->tozsamosc) {
        odmowa(OdmowaOdczytu(numer, m_odczyt->tozsamosc));
        return std::nullopt;
    }
    const auto rozne = [](double a, double b) { return std::abs(a - b) >= 0.005; };
    const FakturaWezwania& byla = *m_odczyt;
    if (rozne(teraz->netto, byla.netto) || rozne(teraz->brutto, byla.brutto) ||
        rozne(teraz->naleznosc.wplacono, byla.naleznosc.wplacono) ||
        rozne(teraz->naleznosc.pozostalo, byla.naleznosc.pozostalo) ||
        teraz->dataPlatnosci != byla.dataPlatnosci || teraz->waluta != byla.waluta) {
        // The same invoice with other figures (a receipt, a correction, a save meanwhile): shown, with the
        // interest on them, for the user to check before the demand goes out.
        if (DataOd->date() == byla.dataPlatnosci.addDays(1))
            DataOd->setDate(teraz->dataPlatnosci.addDays(1));
        m_odczyt = teraz;
        PokazKwoty();
        PrzeliczOdsetki();
        odmowa(QStringLiteral(
                   "Faktura %1 została zmieniona po otwarciu okna.\nWezwanie nie zostało wydrukowane. "
                   "Okno pokazuje teraz kwoty zapisanej faktury; sprawdź je i wydrukuj wezwanie "
                   "ponownie.")
                   .arg(numer));
        return std::nullopt;
    }
    return teraz;
}

QString TDlg_Wezwanie::OdmowaOdczytu(const QString& numer, std::optional<qint64> tozsamosc)
{
    const QString t =
        OdmowaWydrukuFaktury(*m_okno.Engine->DB, numer, tozsamosc, QStringLiteral("wezwanie do zapłaty"));
    if (!t.isEmpty())
        return t;
    return QStringLiteral("Faktura %1 zmienia się właśnie na innym stanowisku.\nWezwanie nie zostało "
                          "wydrukowane; spróbuj ponownie za chwilę.")
        .arg(numer);
}

void TDlg_Wezwanie::ED_OdsetkiChange()
{
    // The rate stays as typed: a text that is no number ("12a") is refused when the box is left, never
    // cut down to the number it starts with.
    PrzeliczOdsetki();
}

void TDlg_Wezwanie::Wyjscie(int tryb)
{
    // A date still being typed is taken, or refused by name, before any date is read.
    if (!k7::acceptTypedDates(this))
        return;
    TQR_Wezwanie& r = *m_raport;
    // A rate that is no number would print the interest of the last readable one.
    double stawka = 0;
    const bool stawkaJest = CzytajStawke(ED_Odsetki->text(), stawka);
    if (checkLiczyc->isChecked() && !ED_Odsetki->text().isEmpty() && !stawkaJest) {
        k7::refuseNumber(QStringLiteral("Odsetki"), ED_Odsetki->text());
        ED_Odsetki->setFocus();
        return;
    }
    // The rate is printed as it was read ("7.5" as 7,5).
    const QString stawkaTekst = stawkaJest ? LiczbaKrotko(stawka) : ED_Odsetki->text();
    if (checkLiczyc->isChecked()) {
        r.OdsetkiOd.setCaption(wydruk::DataWydruku(DataOd->date()));
        r.OdsetkiWys.setCaption(stawkaTekst + QStringLiteral(" %"));
        r.OdsetkiDo.setCaption(wydruk::DataWydruku(DataDo->date()));
        r.LiczbaDni.setCaption(QStringLiteral("(") + ED_IleDni->text() + QStringLiteral(" dni)"));
    }
    // The one-invoice form prints the invoice read again now, still the one the dialog shows.
    std::optional<FakturaWezwania> jedna;
    if (!trybListy() && !m_odmowa.isEmpty()) {
        k7::messageBox(QStringLiteral("Uwaga"), m_odmowa, k7::MessageIcon::Warning, k7::MessageButton::Ok);
        return;
    }
    if (!trybListy() && m_odczyt) {
        jedna = CzytajPonownie();
        if (!jedna)
            return;
    }
    if (!r.Wczytaj(checkLiczyc->isChecked(), stawkaTekst, chbOstateczneWezwanie->isChecked(), DataDo->date(),
                   DataPlatnosci->date(), Memo1->toPlainText().split(QLatin1Char('\n')),
                   jedna ? &*jedna : nullptr))
        return;
    try {
        if (tryb == 0) {
            druk::Podglad(r.QRLWezw2, &m_okno);
            return;
        }
        const QString nazwa = DrukarkaTrybu(tryb == 2 ? m_okno.Uslugi().ustawienia->Ustawienia().drukarkaPDF
                                                      : m_okno.Uslugi().ustawienia->Ustawienia().drukarka);
        // "Druk PDF" never falls back to paper: without a PDF printer chosen it says so.
        if (tryb == 2 && nazwa.isEmpty()) {
            k7::messageBox(
                QStringLiteral("Uwaga"),
                QStringLiteral("Nie wybrano drukarki PDF (zakładka \"Administracja\", \"Druk PDF\"). "
                               "Wezwanie nie zostało wydrukowane."),
                k7::MessageIcon::Warning, k7::MessageButton::Ok);
            return;
        }
        if (k7::Printers::isPdf(nazwa)) {
            const QString plik = WybierzPlikPdf(r.TytulWezwania());
            if (plik.isEmpty())
                return;
            if (r.QRLWezw2.exportPdf(plik)) {
                k7::report::ReportFiles::written(plik);
                m_praca.zapamietaj();
            }
            return;
        }
        if (nazwa.isEmpty())
            r.QRLWezw2.setPrinterIndex(-1);
        r.QRLWezw2.setPrinterName(nazwa);
        r.QRLWezw2.print();
        m_praca.zapamietaj(); // the demand went out as typed
    } catch (const std::exception& blad) {
        ObslugaWyjatku(this,
                       tryb == 0 ? QStringLiteral("btnPodgladClick()") : QStringLiteral("btnDrukujClick()"),
                       blad, true);
    }
}

void TDlg_Wezwanie::btnPodgladClick()
{
    Wyjscie(0);
}

void TDlg_Wezwanie::btnDrukujClick()
{
    Wyjscie(1);
}

void TDlg_Wezwanie::SpeedButton1Click()
{
    Wyjscie(2);
}

void TDlg_Wezwanie::btnZamknijClick()
{
    reject();
}

void TDlg_Wezwanie::reject()
{
    // A demand is printed, never stored: what was typed for it is dropped or kept.
    if (m_praca.moznaZamknac({}))
        QDialog::reject();
}
