// Dates, payment, currency, remarks and the print buttons of the "Wystaw" tab.

#include "editor/PomocnikiEdytora.h"
#include "editor/TabWystaw.h"

#include "common/RodzajeDokumentow.h"
#include "common/Util.h"
#include "data/Numeracja.h"
#include "editor/Form_Faktury_Expo.h"
#include "editor/Platnosci.h"
#include "editor/WbrFktZaliczkowa.h"
#include "editor/Wyliczenia.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Exception.h"
#include "platform/system/Formats.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/NumberInput.h"
#include "printouts/DrukDokumentu.h"
#include "shell/IKartoteki.h"
#include "shell/IUstawieniaProgramu.h"
#include "shell/Kontrolki.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QStyle>
#include <QTimer>

#include <algorithm>

using k7::db::DataSetState;
using k7::db::LocateOption;
using namespace edytor;
using namespace kontrolki;

// ================================================================= dates,
// payment, currency

namespace {

const QString napisDatyKursow = QStringLiteral("Dane z dnia: ");

// The date of the loaded rate table, as its caption shows it after "Dane z dnia: ".
QString DataTabeliKursow(const QLabel& etykieta)
{
    QString t = etykieta.text();
    if (t.startsWith(napisDatyKursow))
        t.remove(0, napisDatyKursow.size());
    return t.trimmed();
}

} // namespace

void TTabWystaw::CB_TerminPlChange(QObject*)
{
    DateTimePicker2->setEnabled(false);
    const TerminPlatnosci t =
        WyliczTerminPlatnosci(CB_TerminPl->currentText(), QDate::currentDate(), DateTimePicker1->date());
    switch (t.skutek) {
    case TerminPlatnosci::Skutek::DataWybierana:
        DateTimePicker2->setEnabled(true);
        break;
    case TerminPlatnosci::Skutek::NowaData:
        DateTimePicker2->setDate(t.data);
        break;
    case TerminPlatnosci::Skutek::BezZmian:
        break;
    case TerminPlatnosci::Skutek::Blad:
        ObslugaWyjatku(
            &m_okno, QStringLiteral("CB_TerminPlChange()"),
            k7::EConvertError(
                QStringLiteral("„%1” nie jest poprawną liczbą dni.").arg(CB_TerminPl->currentText())),
            false);
        break;
    }
}

void TTabWystaw::DateTimePicker1Change(QObject*)
{
    if (flaga_wydruku)
        return;
    try {
        DateTimePicker3->setDate(DateTimePicker1->date());
        // The due date counts from the issue date, as the save counts it.
        CB_TerminPlChange(DateTimePicker1);
        PokazNumer(OperacjaNumeru::ZmianaDatyWystawienia, true);
        if (checkProforma->isChecked() && CB_Rodzaj_Tmp->currentText() != QLatin1String(RodzajZakupowa))
            checkProformaClick(DateTimePicker1);
    } catch (const std::exception& e) {
        ObslugaWyjatku(&m_okno, QStringLiteral("DateTimePicker1Change()"), e, false);
    }
}

void TTabWystaw::ED_WplaconoChange(QObject*)
{
    // Typed amounts are read with either decimal separator: "12.50" is twelve and
    // a half.
    do_zaplaty = KwotaZTekstu(ED_Wplacono->text());
    suma_zaliczek = KwotaZTekstu(ED_Wplacono2->text());
    pozostalo = Pozostalo(suma_brutto, do_zaplaty, suma_zaliczek);
    ED_Pozostalo->setText(Kwota2(pozostalo));
}

void TTabWystaw::CB_FormaPlChange(QObject*)
{
    Wylicz();
    if (CB_FormaPl->currentText() == QStringLiteral("gotówką"))
        CB_TerminPl->setCurrentIndex(0);
}

void TTabWystaw::checkWplaconoClick(QObject*)
{
    try {
        k7::IniFile(PlikUstawien())
            .writeBool(QStringLiteral("ADMIN"), QStringLiteral("checkWplacono"), checkWplacono->isChecked());
    } catch (...) {
    }
}

void TTabWystaw::CB_WalutaChange(QObject*)
{
    // 1. (A code the rate table lacks, kept from a loaded document, selects no record: its rate stays
    // as loaded, and amounts are named by its code.)
    const int i = CB_Waluta->currentIndex();
    if (kursy_walut.empty() || i < 0 || i >= int(kursy_walut.size())) {
        if (i >= 0 && !kursy_walut.empty())
            k7::formats().currencyString = SymbolWaluty(CB_Waluta->currentText());
        return;
    }
    // 2. The rate is the table's, and so is its date.
    const _kurs_waluty& k = kursy_walut[size_t(i)];
    przelicznik = k.przelicznik;
    // A currency without a loaded rate shows no made-up one: the rate left from the list of the currency
    // chosen before is cleared for the user to type. A rate typed or stored for the document stays.
    const QString kod = SymbolWaluty(k.kod);
    if (k.kurs > 0) {
        ED_Kurs->setText(TekstKursu(k.kurs));
        data_kursu = DataTabeliKursow(*Label11);
    } else if (k7::formats().currencyString != kod) {
        const QString poprzednia = k7::formats().currencyString == QStringLiteral("zł")
                                       ? QStringLiteral("PLN")
                                       : k7::formats().currencyString;
        const auto p = std::find_if(kursy_walut.begin(), kursy_walut.end(),
                                    [&](const _kurs_waluty& w) { return w.kod == poprzednia; });
        if (p == kursy_walut.end() || p->kurs <= 0 || ED_Kurs->text() == TekstKursu(p->kurs)) {
            ED_Kurs->clear();
            data_kursu.clear(); // a typed rate comes from no table
        }
    }
    // 3. The amount in words takes its currency word from here.
    k7::formats().currencyString = kod;
    // 4.
    if (m_okno.Engine && m_okno.Engine->pozycje->isActive())
        Wylicz();
    // 5.
    if (m_okno.Engine) {
        const QString format = FormatKwoty(k7::formats().currencyDecimals);
        for (const char* pole : {"NETTO", "NETTO_JEDN", "BRUTTO", "KWOTAVAT"})
            m_okno.Engine->pozycje->fieldByName(QLatin1String(pole))->setDisplayFormat(format);
    }
}

void TTabWystaw::ED_KursKeyDown(QObject* Sender, int& Key)
{
    if (Key == 13)
        ED_KursExit(Sender);
}

void TTabWystaw::ED_KursExit(QObject*)
{
    // A rate that is no number is refused by the box's name as soon as it is left, as every number box is.
    double kurs = 0;
    if (ED_Kurs->text().trimmed().isEmpty() || !k7::readNumber(ED_Kurs, QStringLiteral("Kurs"), kurs))
        return;
    try {
        ZapiszKursWaluty(PlikWalut(), CB_Waluta->currentIndex(), ED_Kurs->text());
    } catch (...) {
    }
    // The home-currency amounts follow the typed rate.
    if (m_okno.Engine && m_okno.Engine->pozycje->isActive())
        Wylicz();
}

void TTabWystaw::btnKursyClick(QObject*)
{
    // The dialog reloads the currency list through WczytajWaluty when it closes.
    m_okno.Uslugi().kartoteki->KursyWalut();
}

void TTabWystaw::WczytajWaluty()
{
    // The constructor runs this once, after the tab is built: the editor's
    // handlers join their controls here.
    // A missing rate file is said once, at the start; a reload after the rate dialog does not repeat it.
    const bool start = !edytor_polaczony;
    PolaczZdarzeniaEdytora();
    auto tabela = WczytajPlikWalut(PlikWalut());
    if (!tabela && start)
        k7::messageBox(
            QStringLiteral("Info!"),
            QStringLiteral("Brak danych o kursach walut, proszę wpisac kurs ręcznie lub pobrać z internetu"),
            k7::MessageIcon::Information, k7::MessageButton::Ok);
    if (tabela)
        Label11->setText(napisDatyKursow + tabela->data);
    // Offline the usual currencies are still offered, their rates typed for the document.
    if (!tabela || tabela->kursy.size() < 2)
        tabela = WalutyBezKursow(PlikWalut());
    CB_Waluta->clear();
    kursy_walut.clear();
    for (const _kurs_waluty& k : tabela->kursy) {
        CB_Waluta->addItem(k.kod);
        kursy_walut.push_back(k);
    }
    CB_Waluta->setCurrentIndex(0);
    CB_WalutaChange(CB_Waluta);
}

// ================================================================= remarks and
// print buttons

void TTabWystaw::PodpowiedziUwag()
{
    lbPodpowiedz->clear();
    QStringList uwagi;
    for (k7::db::Table* t : {m_okno.Engine->Faktury, m_okno.Engine->Faktury_proforma}) {
        if (!t->isActive() || t->isEmpty())
            continue;
        QString tekst;
        int n = 0;
        for (t->last(); !t->bof() && n < 20; t->prior(), ++n) {
            try {
                tekst = t->fieldByName(QStringLiteral("UWAGI"))->asString();
            } catch (...) {
            }
            if (!tekst.isEmpty() && !uwagi.contains(tekst))
                uwagi << tekst;
            if (t->recNo() == 1)
                break;
        }
    }
    lbPodpowiedz->addItems(uwagi);
}

void TTabWystaw::ED_UwagiChange(QObject*)
{
    if (backspace_wcisniety)
        return;
    const QString wpisane = ED_Uwagi->text();
    if (wpisane.isEmpty() || lbPodpowiedz->count() == 0)
        return;
    const QString male = wpisane.toLower();
    for (int i = 0; i < lbPodpowiedz->count(); ++i) {
        const QString pozycja = lbPodpowiedz->item(i)->text();
        if (pozycja.toLower().startsWith(male)) {
            const QString reszta = pozycja.mid(wpisane.size());
            if (reszta.isEmpty())
                return;
            ED_Uwagi->setText(wpisane + reszta);
            ED_Uwagi->setSelection(int(wpisane.size()), int(reszta.size()));
            return;
        }
    }
}

void TTabWystaw::btnDrukujSmallClick(QObject*)
{
    if (!k7::acceptTypedDates(this))
        return;
    if (m_okno.Uslugi().ustawienia->Ustawienia().drukarka.isEmpty()) {
        k7::messageBox(QStringLiteral("Błąd!"),
                       QStringLiteral("Proszę wybrać domyślną drukarkę w panelu Administracja"),
                       k7::MessageIcon::Error, k7::MessageButton::Ok);
        return;
    }
    DrukujDokumentEdytora(m_okno, 1);
}

void TTabWystaw::sbtnDrukujPDFClick(QObject*)
{
    if (!k7::acceptTypedDates(this))
        return;
    if (m_okno.Uslugi().ustawienia->Ustawienia().drukarkaPDF.isEmpty()) {
        k7::messageBox(QStringLiteral("Błąd!"),
                       QStringLiteral("Proszę wybrać drukarkę PDF w panelu Adminstracja"),
                       k7::MessageIcon::Error, k7::MessageButton::Ok);
        return;
    }
    DrukujDokumentEdytora(m_okno, 2);
}

void TTabWystaw::btnFakturySzczClick(QObject*)
{
    TForm_Faktury_Expo& expo = FormaExpo();
    m_okno.dialog_szukania = true;
    expo.exec();
    m_okno.dialog_szukania = false;
}
