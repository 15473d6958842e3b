#include "editor/WbrFktZaliczkowa.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "data/PodzialZaliczki.h"
#include "editor/TabWystaw.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/system/Exception.h"
#include "platform/system/Formats.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/RadioGroup.h"
#include "shell/IUstawieniaProgramu.h"
#include "shell/MainFaktury.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

double SumaZaliczek(const QString& numer,
                    const std::function<std::optional<OgniwoZaliczki>(const QString&)>& ogniwo)
{
    double suma = 0;
    QSet<QString> odwiedzone;
    QString biezacy = numer;
    while (!odwiedzone.contains(biezacy)) {
        const std::optional<OgniwoZaliczki> o = ogniwo(biezacy);
        if (!o)
            break;
        odwiedzone.insert(biezacy);
        if (!biezacy.isEmpty())
            suma += o->wplacono;
        biezacy = o->poprzednia;
    }
    return suma;
}

namespace {

constexpr int wysokoscNowej = 115;
constexpr int wysokoscWyboru = 380;

// A combo box takes the stored text: its item when it has one, else the text itself.
void UstawTekst(QComboBox* c, const QString& tekst)
{
    const int i = c->findText(tekst);
    if (i >= 0) {
        c->setCurrentIndex(i);
    } else if (c->isEditable()) {
        c->setEditText(tekst);
    } else {
        c->addItem(tekst);
        c->setCurrentIndex(c->count() - 1);
    }
}

} // namespace

TfrDlgWbrFktZaliczkowa::TfrDlgWbrFktZaliczkowa(TTabWystaw* okno) : QDialog(okno), m_okno(okno)
{
    setWindowTitle(QStringLiteral("Zaliczkowa"));
    setModal(true);
    auto* uklad = new QVBoxLayout(this);
    rgRodzajFakturyZal = new k7::RadioGroup(
        QStringLiteral("Rodzaj"),
        {QStringLiteral("Nowa"), QStringLiteral("Kontynuacja"), QStringLiteral("Końcowa")}, this, 3);
    uklad->addWidget(rgRodzajFakturyZal);
    auto* przyciski = new QHBoxLayout;
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setDefault(true);
    btnAnuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    przyciski->addStretch();
    przyciski->addWidget(btnOk);
    przyciski->addWidget(btnAnuluj);
    uklad->addLayout(przyciski);
    GroupBox1 = new QGroupBox(QStringLiteral("Wybierz fakturę"), this);
    auto* ukladListy = new QVBoxLayout(GroupBox1);
    lstWybierzFakture = new QListWidget(GroupBox1);
    ukladListy->addWidget(lstWybierzFakture);
    uklad->addWidget(GroupBox1, 1);

    connect(rgRodzajFakturyZal, &k7::RadioGroup::clicked, this,
            [this] { rgRodzajFakturyZalClick(rgRodzajFakturyZal); });
    connect(lstWybierzFakture, &QListWidget::itemClicked, this,
            [this] { lstWybierzFaktureClick(lstWybierzFakture); });
    connect(lstWybierzFakture, &QListWidget::itemDoubleClicked, this,
            [this] { lstWybierzFaktureDblClick(lstWybierzFakture); });
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(btnOk); });
    connect(btnAnuluj, &QPushButton::clicked, this, [this] { btnAnulujClick(btnAnuluj); });
    setFixedSize(360, wysokoscNowej);
    UstawWysokosc(false);
}

// The list lies below the edge while "Nowa" is chosen. The design heights are the least: with the
// system's fonts the radio group and the buttons may need more, and a fixed dialog must never squash them.
void TfrDlgWbrFktZaliczkowa::UstawWysokosc(bool wybor)
{
    GroupBox1->setVisible(wybor);
    layout()->activate();
    const int potrzebna = layout()->minimumSize().height();
    setFixedHeight(qMax(wybor ? wysokoscWyboru : wysokoscNowej, potrzebna));
}

// The dialog is freed with its main window; the global pointer must not outlive it.
TfrDlgWbrFktZaliczkowa::~TfrDlgWbrFktZaliczkowa() = default;

void TfrDlgWbrFktZaliczkowa::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_okno)
        move(m_okno->geometry().center() - rect().center());
    try {
        FormShow(this);
    } catch (const std::exception& e) {
        k7::showException(e);
    }
}

void TfrDlgWbrFktZaliczkowa::FormShow(QObject*)
{
    rgRodzajFakturyZal->setItemIndex(0);
    GroupBox1->setEnabled(false);
    lstWybierzFakture->setEnabled(false);
    UstawWysokosc(false);
    k7::db::Query* q = m_okno->Okno().Engine->Q_nrzal;
    q->close();
    q->open();
    if (!q->isEmpty()) {
        lstWybierzFakture->clear();
        const int kolumna = q->fieldByName(QStringLiteral("NR_F_ZAL"))->index();
        for (int r = 0; r < q->rowCount(); ++r)
            lstWybierzFakture->addItem(q->valueAt(r, kolumna).toString());
    }
    q->close();
}

void TfrDlgWbrFktZaliczkowa::rgRodzajFakturyZalClick(QObject*)
{
    const bool wybor = rgRodzajFakturyZal->itemIndex() != 0;
    GroupBox1->setEnabled(wybor);
    lstWybierzFakture->setEnabled(wybor);
    UstawWysokosc(wybor);
}

void TfrDlgWbrFktZaliczkowa::lstWybierzFaktureClick(QObject*)
{
    if (QListWidgetItem* i = lstWybierzFakture->currentItem())
        wybrany_numer = i->text();
}

void TfrDlgWbrFktZaliczkowa::lstWybierzFaktureDblClick(QObject* Sender)
{
    btnOkClick(Sender);
}

void TfrDlgWbrFktZaliczkowa::btnAnulujClick(QObject*)
{
    reject();
}

void TfrDlgWbrFktZaliczkowa::btnOkClick(QObject*)
{
    TTabWystaw& o = *m_okno;
    const int wybor = rgRodzajFakturyZal->itemIndex();
    if (wybor <= 0) {
        o.rozliczenie_zaliczek = false;
        o.edtPoprzedniaFktZal->clear();
        // A new chain owes nothing to an earlier choice made for this document.
        o.suma_zaliczek = 0;
        o.ED_Wplacono2->setText(QStringLiteral("0"));
        o.ED_Wplacono2->setVisible(false);
        WspolnyKoniec();
        return;
    }
    if (!lstWybierzFakture->currentItem() || !lstWybierzFakture->currentItem()->isSelected()) {
        k7::messageBox(QStringLiteral("Info!"), QStringLiteral("Należy wybrać fakturę z listy!"),
                       k7::MessageIcon::Information, k7::MessageButton::Ok);
        return;
    }
    try {
        KopiujFakture(wybor == 2);
    } catch (const k7::EAbort&) {
        return;
    } catch (const std::exception& e) {
        // A database failure while copying: its message, and the dialog stays open.
        k7::showException(e);
        return;
    }
    WspolnyKoniec();
}

void TfrDlgWbrFktZaliczkowa::KopiujFakture(bool koncowa)
{
    TTabWystaw& o = *m_okno;
    TForm_Engine_FireBird& e = *o.Okno().Engine;
    k7::db::Table* fz = e.Faktury_zal;
    const QString numer = lstWybierzFakture->currentItem()->text();
    // The picked invoice may have been deleted meanwhile (another workstation): read the table fresh,
    // and refuse rather than copy whatever row it stands on.
    if (fz->isActive())
        fz->refresh();
    else
        fz->open();
    if (!fz->locate(QStringLiteral("NR_F_ZAL"), numer)) {
        delete lstWybierzFakture->currentItem();
        k7::messageBox(QStringLiteral("Info!"), QStringLiteral("Należy wybrać fakturę z listy!"),
                       k7::MessageIcon::Information, k7::MessageButton::Ok);
        throw k7::EAbort(QString());
    }

    o.rozliczenie_zaliczek = koncowa;
    o.suma_zaliczek = 0;
    o.ED_Wplacono2->setText(QStringLiteral("0"));
    wybrany_numer = numer;
    o.edtPoprzedniaFktZal->setText(wybrany_numer);
    o.ED_Wplacono2->setVisible(true);

    const auto pole = [fz](const char* n) { return fz->fieldByName(QLatin1String(n)); };
    const QString idSprzedawcy = pole("ID_SPRZEDAWCY")->asString();
    if (e.Sprzedawcy->locate(QStringLiteral("IDENT"), idSprzedawcy)) {
        UstawTekst(o.CB_Sprzedawcy, e.Sprzedawcy->fieldByName(QStringLiteral("IDENT"))->asString());
        o.CB_SprzedawcyChange(this);
    } else {
        k7::messageBox(QStringLiteral("Uwaga"),
                       QStringLiteral("Nie znaleziono sprzedawcy wyszczególnionego w fakturze"),
                       k7::MessageIcon::Warning, k7::MessageButton::Ok);
    }
    const QString idKontrahenta = pole("ID_KONTRAHENTA")->asString();
    if (e.Kontrahenci->locate(QStringLiteral("IDENT"), idKontrahenta)) {
        UstawTekst(o.CB_Kontrahenci, e.Kontrahenci->fieldByName(QStringLiteral("IDENT"))->asString());
        o.CB_KontrahenciChange(this);
    } else {
        k7::messageBox(QStringLiteral("Uwaga"),
                       QStringLiteral("Nie znaleziono kontrahenta wyszczególnionego w fakturze"),
                       k7::MessageIcon::Warning, k7::MessageButton::Ok);
    }
    // The handlers above may move the table; the picked row is read from here on.
    fz->locate(QStringLiteral("NR_F_ZAL"), numer);
    if (!koncowa) {
        o.ED_NrFaktury->setText(pole("NR_F_ZAL")->asString());
        o.CB_Rodzaj->setCurrentIndex(pole("RODZAJ")->asInteger());
    }
    o.suma_netto = pole("NETTO")->asFloat();
    o.suma_vat = pole("WARTOSCVAT")->asFloat();
    o.suma_brutto = pole("BRUTTO")->asFloat();

    // The document takes its own dates: issued and received today, paid by its own term from today.
    const QDate dzis = QDate::currentDate();
    o.DateTimePicker1->setDate(dzis);
    o.DateTimePicker2->setDate(dzis);
    o.DateTimePicker3->setDate(dzis);
    UstawTekst(o.CB_TerminPl, pole("TERMIN_PL")->asString());
    UstawTekst(o.CB_FormaPl, pole("FORMA_PL")->asString());
    o.CB_TerminPlChange(this);
    o.ED_Zamowienie->setText(pole("ZAMOWIENIE")->asString());
    o.checkMs->setChecked(pole("MIES_SP")->asInteger() != 0);
    o.ED_MiejscWyst->setText(pole("MIEJSCE_WYST")->asString());
    UstawTekst(o.CB_Waluta, pole("WALUTA")->asString());
    o.ED_Kurs->setText(k7::floatToStr(pole("KURS")->asFloat()));
    o.przelicznik = std::max(1, pole("PRZELICZNIK")->asInteger()); // the chain keeps its rate and its unit
    o.data_kursu = pole("KURSZ")->asString();
    o.ED_Uwagi->setText(pole("UWAGI")->asString());
    const double pozostaloNaWybranej = pole("POZOSTALO")->asFloat();

    // The order as it stands: the lines of the chain's latest correction, else those of the picked invoice.
    const std::optional<QString> korekta = KorektaZamowienia(*e.DB, numer);
    k7::db::Query* q = e.Q_Pozycje;
    q->close();
    if (korekta) {
        q->setSql(
            QStringLiteral("SELECT LP, NAZWA, ILOSC, VAT, JM, NETTO, NETTO_JEDN, KWOTAVAT, BRUTTO, PKWIU, "
                           "KLASA, CAST(NULL AS NUMERIC(18, 4)) AS RABATPR FROM WYST_POZYCJE_KORYG WHERE "
                           "NR_F_KORYG = :Nr_faktury ORDER BY LP"));
        q->paramByName(QStringLiteral("Nr_faktury"))->setValue(*korekta);
    } else {
        q->setSql(QStringLiteral("SELECT * FROM Wyst_pozycje_zal WHERE Nr_f_zal=:Nr_faktury ORDER BY LP"));
        q->paramByName(QStringLiteral("Nr_faktury"))->setValue(numer);
    }
    q->open();
    k7::db::Table* p = e.pozycje;
    // The working lines go at once: rows appended in this session cannot always be found again by the
    // data set one by one, a statement removes them all.
    e.DB2->execSql(QStringLiteral("DELETE FROM POZYCJE"));
    if (p->isActive())
        p->refresh();
    else
        p->open();
    for (q->first(); !q->eof(); q->next()) {
        const auto zrodlo = [q](const char* n) { return q->fieldByName(QLatin1String(n)); };
        p->append();
        for (const char* n : {"LP", "NAZWA", "ILOSC", "VAT", "JM", "NETTO", "NETTO_JEDN", "KWOTAVAT",
                              "BRUTTO", "PKWIU", "KLASA", "RABATPR"})
            p->fieldByName(QLatin1String(n))->setValue(zrodlo(n)->value());
        const double ilosc = zrodlo("ILOSC")->asFloat();
        const double netto = zrodlo("NETTO")->asFloat();
        const double rabatpr = zrodlo("RABATPR")->asFloat();
        const unsigned precyzja = unsigned(m_okno->Okno().Uslugi().ustawienia->Ustawienia().precyzja);
        double bruttoJedn = 0, rabat = 0;
        if (ilosc != 0) {
            bruttoJedn = Zaokraglij(zrodlo("BRUTTO")->asFloat() / ilosc, precyzja);
            const double mianownik = 1 - rabatpr * 0.01;
            if (mianownik != 0) {
                const float u = float(netto / mianownik);
                rabat = Zaokraglij((double(u) - netto) / ilosc, precyzja);
            }
        }
        p->fieldByName(QStringLiteral("BRUTTO_JEDN"))->setValue(bruttoJedn);
        p->fieldByName(QStringLiteral("RABATOLD"))->setValue(zrodlo("RABATPR")->value());
        p->fieldByName(QStringLiteral("RABAT"))->setValue(rabat);
        p->post();
    }
    q->close();

    // What the chain has paid: the picked invoice and every one before it.
    const int cNr = fz->fieldByName(QStringLiteral("NR_F_ZAL"))->index();
    const int cWpl = fz->fieldByName(QStringLiteral("WPLACONO"))->index();
    const int cPod = fz->fieldByName(QStringLiteral("NR_POD"))->index();
    const double suma = SumaZaliczek(
        wybrany_numer, [fz, cNr, cWpl, cPod](const QString& nr) -> std::optional<OgniwoZaliczki> {
            const int r = fz->findRow(QStringLiteral("NR_F_ZAL"), {nr});
            if (r < 0)
                return std::nullopt;
            Q_UNUSED(cNr);
            return OgniwoZaliczki{fz->valueAt(r, cWpl).toDouble(), fz->valueAt(r, cPod).toString()};
        });
    o.suma_zaliczek = suma;
    o.ED_Wplacono2->setText(k7::floatToStr(suma));
    double reszta = pozostaloNaWybranej;
    if (korekta) {
        // The corrected order's totals, and what is left of it after the chain's advances.
        o.Wylicz();
        reszta = Zaokraglij(o.suma_brutto - suma, 2);
    }
    // A further advance receives what is left, as typed; a final settlement asks for it and nothing is
    // paid with it yet: its "Wpłacono" is what the buyer pays with it.
    o.do_zaplaty = koncowa ? 0.0 : reszta;
    o.ED_Wplacono->setText(k7::floatToStr(o.do_zaplaty));
}

void TfrDlgWbrFktZaliczkowa::WspolnyKoniec()
{
    TTabWystaw& o = *m_okno;
    try {
        o.ED_Wplacono->setText(k7::floatToStr(o.do_zaplaty));
        o.ED_Netto->setText(k7::floatToStrF(o.suma_netto, k7::FloatFormat::Currency, 15, 2));
        o.ED_VAT->setText(k7::floatToStrF(o.suma_vat, k7::FloatFormat::Currency, 15, 2));
        o.ED_Brutto->setText(k7::floatToStrF(o.suma_brutto, k7::FloatFormat::Currency, 15, 2));
        o.ED_Slownie->setText(
            KwotaSlownie(k7::floatToStrF(o.suma_brutto, k7::FloatFormat::Fixed, 15, 2), false));
        o.ED_WplaconoChange(this);
        // Whichever the choice, the editor shows this document's own due date, as its save stores it.
        o.CB_TerminPlChange(this);
    } catch (const std::exception& e) {
        ObslugaWyjatku(this, QStringLiteral("Button3Click()"), e, true);
    }
    accept();
}
