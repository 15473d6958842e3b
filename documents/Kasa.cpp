#include "documents/Kasa.h"

#include "common/Util.h"
#include "data/BledyPolaczenia.h"
#include "data/DB_Engine_FireBird.h"
#include "data/Naleznosc.h"
#include "data/Numeracja.h"
#include "data/NumerySprzedazy.h"
#include "data/OdnowaLancucha.h"
#include "data/PoleceniaDokumentow.h"
#include "data/RepozytoriumDokumentow.h"
#include "data/TozsamoscDokumentu.h"
#include "data/ZapytanieSql.h"
#include "documents/DrukDokumentow.h"
#include "documents/KP.h"
#include "documents/Odsetki.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/system/Formats.h"
#include "platform/widgets/ColumnLimit.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/Events.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/NumberInput.h"
#include "printouts/ElementyWydruku.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/IListyDokumentow.h"
#include "shell/MainFaktury.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>

namespace {

// The label of both amount boxes, named by a refusal.
const QString PoleWplaty = QStringLiteral("Klient wpłaca");

QString krotko(const k7::Currency& c)
{
    return k7::floatToStr(c.toDouble());
}

QString dwaMiejsca(double v)
{
    return k7::floatToStrF(v, k7::FloatFormat::Fixed, 15, 2);
}

bool czytajKwote(const QString& tekst, k7::Currency& kwota)
{
    double v = 0;
    if (!k7::tryReadTypedNumber(tekst, v))
        return false;
    kwota = k7::Currency::fromDouble(Zaokraglij(v, 4));
    return true;
}

} // namespace

TDlg_Kasa::TDlg_Kasa(TForm_MainFaktury& okno, TQR_KP& wydruk, QWidget* owner)
    : QDialog(owner), m_okno(okno), m_wydruk(wydruk)
{
    Buduj();
}

void TDlg_Kasa::Buduj()
{
    setWindowTitle(QStringLiteral("Kasa"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    QFont f(QStringLiteral("Tahoma"), 8);
    setFont(f);
    setFixedSize(346, 314);

    PageControl1 = new QTabWidget(this);
    PageControl1->setGeometry(4, 4, 338, 306);
    TabSheet1 = new QWidget;
    TabSheet2 = new QWidget;
    PageControl1->addTab(TabSheet1, QStringLiteral("Wpłata do faktury"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Wpłata nie powiązana"));

    QFont gruba = f;
    gruba.setBold(true);
    auto etykieta = [&](QWidget* tab, const QString& t, int x, int y, bool bold = false, int w = 150) {
        auto* l = new QLabel(t, tab);
        if (bold)
            l->setFont(gruba);
        l->setGeometry(x, y, w, 16);
        return l;
    };
    auto edit = [&](QWidget* tab, int x, int y, bool tylkoOdczyt = false, int w = 150) {
        auto* e = new QLineEdit(tab);
        e->setGeometry(x, y, w, 22);
        if (tylkoOdczyt) {
            e->setReadOnly(true);
            e->setEnabled(false);
        }
        return e;
    };
    auto przycisk = [&](QWidget* tab, const QString& t, int x, int y, int w = 100) {
        auto* b = new QPushButton(t, tab);
        b->setGeometry(x, y, w, 27);
        b->setFocusPolicy(
            Qt::ClickFocus); // clicked, it takes the focus (the amount box is left); Tab skips it
        b->setAutoDefault(false);
        return b;
    };
    const int L = 15, P = 170;

    // ---- payment of the invoice
    QWidget* t = TabSheet1;
    etykieta(t, QStringLiteral("Numer KP"), L, 8, true);
    ED_Numer = edit(t, L, 24);
    etykieta(t, QStringLiteral("Numer faktury"), P, 8);
    edtNumer = edit(t, P, 24);
    edtNumer->setEnabled(false);
    etykieta(t, QStringLiteral("Klient wpłaca"), 93, 54, true);
    ED_Wplata = edit(t, 93, 70);
    etykieta(t, QStringLiteral("Całkowita wartość faktury"), L, 100);
    edCalkowitaWartoscFaktury = edit(t, L, 116, true);
    etykieta(t, QStringLiteral("Reszta dla klienta"), P, 100);
    ED_Reszta = edit(t, P, 116, true);
    ED_Reszta->setText(QStringLiteral("0"));
    etykieta(t, QStringLiteral("Kwota do zapłacenia"), L, 144);
    ED_Wartosc = edit(t, L, 160, true);
    etykieta(t, QStringLiteral("Pozostało do zapłaty"), P, 144);
    ED_Pozostalo = edit(t, P, 160, true);
    etykieta(t, QStringLiteral("Miejsce wystawienia KP"), L, 188);
    ED_MiejsceWyst = edit(t, L, 204);
    etykieta(t, QStringLiteral("Data wystawienia KP"), P, 188);
    auto* dataWyst = new k7::DateEdit(t);
    dataWyst->setFieldName(QStringLiteral("Data wystawienia KP"));
    CB_DataWyst = dataWyst;
    CB_DataWyst->setGeometry(P, 204, 150, 22);
    CB_DataWyst->setCalendarPopup(true);
    CB_DataWyst->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    btnPodglad = przycisk(t, QStringLiteral("&Podglad / Drukuj"), L, 242);
    btnZapisz = przycisk(t, QStringLiteral("&Zapisz"), 117, 242);
    btnZamknij = przycisk(t, QStringLiteral("&Anuluj"), 220, 242);

    // ---- payment tied to no invoice
    t = TabSheet2;
    etykieta(t, QStringLiteral("Sprzedawca"), L, 8);
    KASASprzedawca = new QComboBox(t);
    KASASprzedawca->setEditable(true);
    KASASprzedawca->setInsertPolicy(QComboBox::NoInsert);
    KASASprzedawca->setGeometry(L, 24, 305, 22);
    etykieta(t, QStringLiteral("Kontrahent"), L, 50);
    KASAKontrahent = new QComboBox(t);
    KASAKontrahent->setEditable(true);
    KASAKontrahent->setInsertPolicy(QComboBox::NoInsert);
    KASAKontrahent->setGeometry(L, 66, 305, 22);
    etykieta(t, QStringLiteral("Klient wpłaca"), 93, 96, true);
    Edit2 = edit(t, 93, 112);
    etykieta(t, QStringLiteral("Miejsce wystawienia KP"), L, 142);
    Edit3 = edit(t, L, 158);
    etykieta(t, QStringLiteral("Data wystawienia KP"), P, 142);
    auto* dataWplaty = new k7::DateEdit(t);
    dataWplaty->setFieldName(QStringLiteral("Data wystawienia KP"));
    DateTimePicker1 = dataWplaty;
    DateTimePicker1->setGeometry(P, 158, 150, 22);
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    etykieta(t, QStringLiteral("Tytuł wpłaty"), L, 188);
    Edit1 = edit(t, L, 204, false, 305);
    Button1 = przycisk(t, QStringLiteral("&Podglad / Drukuj"), L, 242);
    Button2 = przycisk(t, QStringLiteral("&Anuluj"), 220, 242);

    PageControl1->setCurrentIndex(0);

    k7::onClick(btnZapisz, this, [this] { btnZapiszClick(); });
    k7::onClick(btnPodglad, this, [this] { btnPodgladClick(); });
    k7::onClick(Button1, this, [this] { Button1Click(); });
    k7::onClick(btnZamknij, this, [this] { btnZamknijClick(); });
    k7::onClick(Button2, this, [this] { btnZamknijClick(); });
    k7::onChange(ED_Wplata, this, [this] { ED_WplataChange(); });
    ED_Wplata->installEventFilter(this);
    ED_Numer->installEventFilter(this);
    Edit2->installEventFilter(this);
}

bool TDlg_Kasa::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == ED_Wplata)
            ED_WplataExit();
        else if (watched == ED_Numer)
            ED_NumerExit();
        else if (watched == Edit2)
            Edit2Exit();
    }
    return QDialog::eventFilter(watched, event);
}

void TDlg_Kasa::keyPressEvent(QKeyEvent* event)
{
    // Esc closes from the number and amount boxes (and the buttons), not from the other boxes.
    if (event->key() == Qt::Key_Escape) {
        QWidget* w = focusWidget();
        if (w == ED_Numer || w == ED_Wplata || qobject_cast<QPushButton*>(w))
            btnZamknijClick();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TDlg_Kasa::PrzygotujKP()
{
    try {
        TForm_Engine_FireBird& e = *m_okno.Engine;
        // The boxes that go to the KP row take no more than its columns hold.
        k7::limitToColumn(ED_Numer, *e.DB, QStringLiteral("KP"), QStringLiteral("ID"));
        k7::limitToColumn(ED_MiejsceWyst, *e.DB, QStringLiteral("KP"), QStringLiteral("MIEJSCE"));
        k7::db::Table& f = *e.Faktury;
        k7::db::Table& s = *e.Sprzedawcy;
        k7::db::Table& n = *e.Numeracje;
        if (!s.isActive())
            s.open();
        if (!n.isActive())
            n.open();
        auto pole = [](k7::db::DataSet& ds, const char* nazwa) {
            return ds.fieldByName(QLatin1String(nazwa))->asString();
        };
        // 1-2. Seller and numbering scheme; a prefix of the key is enough.
        s.locate(QStringLiteral("IDENT"), pole(f, "ID_SPRZEDAWCY"), k7::db::LocateOption::PartialKey);
        n.locate(QStringLiteral("ID_NUMERACJI"), pole(s, "ID_NUMERACJI"), k7::db::LocateOption::PartialKey);
        m_idNumeracji = pole(n, "ID_NUMERACJI");
        // 3-4.
        edtNumer->setText(pole(f, "NR_FAKTURY"));
        m_faktura = {pole(f, "NR_FAKTURY"), f.fieldByName(QStringLiteral("DATA_WYST"))->asDate(),
                     pole(f, "ID_KONTRAHENTA"), TozsamoscWiersza(f)};
        // The first number from the counter that no stored receipt carries, as the editors propose theirs:
        // a counter lowered by hand never offers a stored receipt's number.
        m_wzor = pole(n, "FORMAT");
        m_dataNumeru = QDate::currentDate();
        m_widziany =
            WolnyLicznik(*e.DB, QStringLiteral("NR_KP"), n.fieldByName(QStringLiteral("NR_KP"))->asInteger(),
                         m_dataNumeru, m_wzor, QStringLiteral("/KP"));
        ED_Numer->setText(numer_faktury(m_widziany, m_dataNumeru, m_wzor) + QStringLiteral("/KP"));
        // 5. What is still due, the receipts taken in so far taken off whatever the list's pane counts.
        const std::optional<Naleznosc> dlug = NaleznoscFaktury(*e.DB, pole(f, "NR_FAKTURY"));
        const double pozostalo = Zaokraglij(dlug ? dlug->pozostalo : 0.0, 2);
        ED_Wartosc->setText(k7::floatToStr(pozostalo));
        ED_Pozostalo->setText(k7::floatToStr(pozostalo));
        // 6-7.
        ED_MiejsceWyst->setText(pole(f, "MIEJSCE_WYST"));
        edCalkowitaWartoscFaktury->setText(
            k7::floatToStr(f.fieldByName(QStringLiteral("BRUTTO"))->asFloat()));
        CB_DataWyst->setDate(QDate::currentDate());
        // 8. The second tab.
        m_okno.Uslugi().edytor->WczytajSprzedawcow(KASASprzedawca);
        m_okno.Uslugi().edytor->WczytajKontrahentow(KASAKontrahent);
        KASASprzedawca->setEditText(pole(f, "ID_SPRZEDAWCY"));
        KASAKontrahent->setEditText(pole(f, "ID_KONTRAHENTA"));
        Edit3->setText(pole(f, "MIEJSCE_WYST"));
        DateTimePicker1->setDate(QDate::currentDate());
    } catch (...) {
        // What was filled stays; the rest stays empty.
    }
    m_zapisany = false;
    m_numerDoZaplaty.reset();
    m_praca.zapamietaj();
}

void TDlg_Kasa::ED_WplataChange()
{
    QString tekst = ED_Wplata->text();
    if (tekst.isEmpty())
        tekst = QStringLiteral("0");
    k7::Currency wplata;
    const std::optional<k7::Currency> doZaplaty = DoZaplaty();
    if (!doZaplaty || !czytajKwote(tekst, wplata))
        return;
    const SkutekWplaty s = PoliczWplate(*doZaplaty, wplata);
    ED_Pozostalo->setText(krotko(s.pozostalo));
    ED_Reszta->setText(krotko(s.reszta));
}

void TDlg_Kasa::ED_WplataExit()
{
    const QString tekst = ED_Wplata->text();
    if (tekst.isEmpty())
        return;
    k7::Currency wplata;
    if (!czytajKwote(tekst, wplata)) {
        k7::refuseNumber(PoleWplaty, tekst);
        return;
    }
    const std::optional<k7::Currency> doZaplaty = DoZaplaty();
    if (!doZaplaty) {
        k7::showMessage(QStringLiteral("Błędnie wpisana kwota"));
        return;
    }
    const SkutekWplaty s = PoliczWplate(*doZaplaty, wplata);
    ED_Pozostalo->setText(krotko(s.pozostalo));
    ED_Reszta->setText(dwaMiejsca(s.reszta.toDouble()));
    const QString nowy = dwaMiejsca(wplata.toDouble());
    // Rewriting the box is an edit of it: the change rule runs once more.
    if (nowy != tekst) {
        ED_Wplata->setText(nowy);
        ED_WplataChange();
    }
}

void TDlg_Kasa::ED_NumerExit()
{
    if (!ED_Wplata->text().isEmpty())
        ED_WplataChange();
}

void TDlg_Kasa::Edit2Exit()
{
    const QString tekst = Edit2->text();
    if (tekst.isEmpty())
        return;
    k7::Currency kwota;
    if (!czytajKwote(tekst, kwota)) {
        k7::refuseNumber(PoleWplaty, tekst);
        return;
    }
    Edit2->setText(dwaMiejsca(kwota.toDouble()));
}

std::optional<QString> TDlg_Kasa::ZapisanaPodNumerem(std::optional<qint64>* tozsamosc) const
{
    const QString numer = ED_Numer->text();
    if (m_widziany >= 0 && numer == numer_faktury(m_widziany, m_dataNumeru, m_wzor) + QStringLiteral("/KP"))
        return std::nullopt;
    return FakturaWplatyKP(*m_okno.Engine->DB, numer, tozsamosc);
}

std::optional<k7::Currency> TDlg_Kasa::DoZaplaty() const
{
    const QString numer = ED_Numer->text();
    if (m_numerDoZaplaty != numer) {
        m_bezWplaty.reset();
        // A stored receipt replaced is measured against what the invoice asks without it: what is due now
        // already counts it (and what it held over the invoice, to be given back, does not).
        if (const std::optional<QString> czyja = ZapisanaPodNumerem();
            czyja && *czyja == edtNumer->text().trimmed())
            m_bezWplaty = NaleznoscBezWplatyKP(*m_okno.Engine->DB, edtNumer->text().trimmed(), numer);
        m_numerDoZaplaty = numer;
    }
    if (m_bezWplaty)
        return k7::Currency::fromDouble(*m_bezWplaty);
    k7::Currency doZaplaty;
    if (!czytajKwote(ED_Wartosc->text(), doZaplaty))
        return std::nullopt;
    return doZaplaty;
}

k7::Currency TDlg_Kasa::Przyjeto() const
{
    k7::Currency wplata;
    const QString tekst = ED_Wplata->text().isEmpty() ? QStringLiteral("0") : ED_Wplata->text();
    if (!czytajKwote(tekst, wplata))
        return {};
    // Without a readable amount due the whole amount counts, as the change then shows nothing.
    const std::optional<k7::Currency> doZaplaty = DoZaplaty();
    if (!doZaplaty)
        return wplata;
    return wplata - PoliczWplate(*doZaplaty, wplata).reszta;
}

void TDlg_Kasa::btnZapiszClick()
{
    if (m_zapisany) {
        accept();
        return;
    }
    // A date still being typed is taken, or refused by name, before anything is read.
    if (!k7::acceptTypedDate(CB_DataWyst))
        return;
    if (ED_Numer->text().isEmpty() || ED_Wplata->text().isEmpty()) {
        k7::messageBox(QStringLiteral("Info!"),
                       QStringLiteral("Pole numer KP oraz Klient wpłaca nie mogą być puste!"),
                       k7::MessageIcon::None, k7::MessageButton::Ok);
        return;
    }
    Zapisz();
}

void TDlg_Kasa::Zapisz()
{
    TForm_Engine_FireBird& e = *m_okno.Engine;
    k7::db::Connection& db = *e.DB;
    const QString numer = ED_Numer->text();
    const QString faktura = edtNumer->text();
    // Read before anything is written: an amount that is no number writes nothing.
    double kwota = 0;
    if (!k7::readNumber(ED_Wplata, PoleWplaty, kwota))
        return;

    WplataKP w;
    w.numer = numer;
    w.faktura = m_faktura;
    w.faktura.numer = faktura;
    w.kwota = kwota;
    w.miejsce = ED_MiejsceWyst->text();
    w.data = CB_DataWyst->date();
    w.idNumeracji = m_idNumeracji;
    w.widziany = m_widziany;
    w.wzor = m_wzor;
    w.dataNumeru = m_dataNumeru;

    // A stored receipt of this number: this invoice's is replaced after the question, another invoice's
    // never from here. The proposal itself, taken meanwhile on another desk, moves on to a free number.
    const std::optional<QString> czyja = ZapisanaPodNumerem(&w.tozsamoscKP);
    const bool istnieje = czyja.has_value();
    if (istnieje && *czyja != faktura.trimmed()) {
        k7::messageBox(QStringLiteral("Uwaga"),
                       QStringLiteral("Dowód wpłaty KP %1 jest wpłatą do faktury %2, nie do faktury %3.\nNie "
                                      "zastąpiono go: wpłatę do faktury %3 zapisz pod innym numerem.")
                           .arg(numer, *czyja, faktura.trimmed()),
                       k7::MessageIcon::Warning, k7::MessageButton::Ok);
        return;
    }
    // A receipt states what the till keeps for the invoice: the change handed back to the client
    // ("Reszta dla klienta") is not money received, and never told again as money to return.
    {
        // Measured against the invoice as stored now, not as it was when the number was typed.
        m_numerDoZaplaty.reset();
        w.kwota = Przyjeto().toDouble();
        if (w.kwota < 0.005 && kwota >= 0.005) {
            k7::messageBox(
                QStringLiteral("Uwaga"),
                QStringLiteral("Na fakturze %1 nie pozostało nic do zapłaty: cała wpłacana kwota jest "
                               "resztą dla klienta.\nNie zapisano dowodu wpłaty KP %2.")
                    .arg(faktura.trimmed(), numer),
                k7::MessageIcon::Warning, k7::MessageButton::Ok);
            return;
        }
    }
    if (istnieje &&
        k7::messageBox(QStringLiteral("Pytanie"),
                       QStringLiteral("Przelewm KP o podanym numerze już istnieje, czy chcesz zastąpić?"),
                       k7::MessageIcon::Question,
                       k7::MessageButton::Yes | k7::MessageButton::No) != k7::MessageButton::Yes)
        return;

    // The receipt, its counter and the invoice's paid flag: all of it or nothing, and only for the invoice
    // the dialog was opened for, still stored; another desk's save is waited for no longer than the lock
    // timeout, then the dialog keeps what was typed.
    ZapisanaWplataKP zapisana;
    try {
        zapisana = ZapiszWplateKP(db, w, istnieje);
    } catch (const OdmowaZapisu& odmowa) {
        k7::messageBox(QStringLiteral("Uwaga"), odmowa.tekst, k7::MessageIcon::Warning,
                       k7::MessageButton::Ok);
        return;
    }
    if (!zapisana.numerKolizji.isEmpty()) {
        ED_Numer->setText(zapisana.numer);
        k7::messageBox(
            QStringLiteral("Uwaga"),
            QStringLiteral("Inne stanowisko zapisało w tej samej chwili dokument o numerze %1. Ten "
                           "dokument zapisano pod numerem %2.")
                .arg(zapisana.numerKolizji, zapisana.numer),
            k7::MessageIcon::Warning, k7::MessageButton::Ok);
    }
    m_zapisany = true;
    m_kwotaZapisana = w.kwota;
    m_praca.zapamietaj();
    m_okno.SetStatusPanel(2, QStringLiteral("Zapisano: KP nr %1").arg(zapisana.numer));
    // A list that cannot be read again now leaves the receipt stored: the dialog closes all the same, so
    // that the receipt is not saved a second time.
    PoZapisie(this, QStringLiteral("Zapisz()"), [&] {
        for (k7::db::DataSet* ds :
             {static_cast<k7::db::DataSet*>(e.Numeracje), static_cast<k7::db::DataSet*>(e.KP),
              static_cast<k7::db::DataSet*>(e.Faktury)})
            if (ds->isActive())
                ds->refresh();
        // The lists and the amounts under them.
        if (m_okno.Uslugi().listy)
            m_okno.Uslugi().listy->OdswiezListy();
    });
    // One receipt a payment: the dialog does not stay open offering the same number again.
    accept();
}

bool TDlg_Kasa::FakturaDoWydruku()
{
    TForm_Engine_FireBird& e = *m_okno.Engine;
    const QString odmowa = OdmowaWydrukuFaktury(*e.DB, m_faktura.numer, m_faktura.tozsamosc,
                                                QStringLiteral("dowód wpłaty KP %1").arg(ED_Numer->text()));
    if (!odmowa.isEmpty()) {
        k7::messageBox(QStringLiteral("Uwaga"), odmowa, k7::MessageIcon::Warning, k7::MessageButton::Ok);
        return false;
    }
    // The printout reads the invoice's parties from the register's row: it stands on this invoice as stored.
    k7::db::Table& f = *e.Faktury;
    const auto naTej = [&] {
        return f.locate(QStringLiteral("NR_FAKTURY"), m_faktura.numer) &&
               (!m_faktura.tozsamosc || TozsamoscWiersza(f) == m_faktura.tozsamosc);
    };
    if (!naTej()) {
        f.refresh();
        if (!naTej()) {
            k7::messageBox(
                QStringLiteral("Uwaga"),
                QStringLiteral("Faktura %1 zmienia się właśnie na innym stanowisku.\nNie wydrukowano: "
                               "dowód wpłaty KP %2; spróbuj ponownie za chwilę.")
                    .arg(m_faktura.numer, ED_Numer->text()),
                k7::MessageIcon::Warning, k7::MessageButton::Ok);
            return false;
        }
    }
    return true;
}

void TDlg_Kasa::btnPodgladClick()
{
    if (!k7::acceptTypedDate(CB_DataWyst))
        return;
    if (ED_Wplata->text().isEmpty()) {
        ED_Wplata->setText(QStringLiteral("0"));
        ED_WplataChange();
    }
    // The sum prints as the box shows it once left: with two decimals, or refused.
    ED_WplataExit();
    if (k7::Currency wplata; !czytajKwote(ED_Wplata->text(), wplata))
        return;
    // The receipt states the invoice the dialog was prepared for, or does not go out.
    if (!FakturaDoWydruku())
        return;
    // The sheet states what the receipt keeps for the invoice, as it is stored: the change is not on it.
    m_wydruk.WczytajWplate(ED_Numer->text(),
                           wydruk::DataWydruku(CB_DataWyst->date()) + QStringLiteral(", ") +
                               ED_MiejsceWyst->text(),
                           dwaMiejsca(m_zapisany ? m_kwotaZapisana : Przyjeto().toDouble()), *m_okno.Engine);
    druk::Podglad(m_wydruk.QuickRep1, &m_okno);
}

void TDlg_Kasa::Button1Click()
{
    if (!k7::acceptTypedDate(DateTimePicker1))
        return;
    TQR_KP& r = m_wydruk;
    TForm_Engine_FireBird& e = *m_okno.Engine;
    r.QRLabel29.setCaption(QString());
    r.QRLabel58.setCaption(QString());
    r.QuickRep1.setReportTitle(QStringLiteral("Dowód wpłaty KP"));
    const QString miejsce =
        wydruk::DataWydruku(DateTimePicker1->date()) + QStringLiteral(", ") + Edit3->text();
    r.QRLabel54.setCaption(miejsce);
    r.QRLabel6.setCaption(miejsce);
    if (Edit2->text().isEmpty()) {
        Edit2->setText(QStringLiteral("0"));
        Edit2Exit();
    }
    if (double kwota = 0; !k7::readNumber(Edit2, PoleWplaty, kwota))
        return;
    Edit2Exit(); // prints with two decimals
    for (k7::report::Memo* m : {&r.DaneKontrahenta, &r.DaneKontrahenta2, &r.DaneWystawcy, &r.DaneWystawcy2})
        m->setLines({});

    // A typed ident that matches no row leaves its block empty rather than naming another company.
    k7::db::Table& k = *e.Kontrahenci;
    if (!k.isActive())
        k.open();
    if (k.locate(QStringLiteral("IDENT"), KASAKontrahent->currentText())) {
        const QStringList l = druk::DwieLinie([&](const QString& n) { return k.fieldByName(n)->asString(); });
        r.DaneKontrahenta.setLines(l);
        r.DaneKontrahenta2.setLines(l);
    }
    r.QRLabel15.setCaption(Edit1->text());
    r.QRLabel38.setCaption(Edit1->text());
    for (k7::report::Label* l : {&r.QRLabel16, &r.QRLabel18, &r.QRLabel49, &r.QRLabel48})
        l->setCaption(Edit2->text());
    k7::db::Table& s = *e.Sprzedawcy;
    if (!s.isActive())
        s.open();
    if (s.locate(QStringLiteral("IDENT"), KASASprzedawca->currentText())) {
        const QStringList l = druk::DwieLinie([&](const QString& n) { return s.fieldByName(n)->asString(); });
        r.DaneWystawcy.setLines(l);
        r.DaneWystawcy2.setLines(l);
    }
    // A payment tied to no invoice is in złoty.
    const QString slownie = KwotaSlownieWaluty(Edit2->text(), QStringLiteral("zł"));
    r.QRLabel21.setCaption(slownie);
    r.QRLabel40.setCaption(slownie);
    druk::Podglad(r.QuickRep1, &m_okno);
}

void TDlg_Kasa::btnZamknijClick()
{
    reject();
}

void TDlg_Kasa::reject()
{
    if (!m_praca.moznaZamknac([this] {
            btnZapiszClick();
            return m_zapisany;
        }))
        return;
    if (isVisible())
        QDialog::reject();
}
