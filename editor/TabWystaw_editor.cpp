// Handlers of the "Wystaw" tab: the document editor. The current document is
// the tab's controls, the scratch tables POZYCJE (lines) and STAWKIVAT (sums
// per rate) and the window's totals; these handlers keep them in step. The save
// lives apart (btnZapiszClick).

#include "editor/PomocnikiEdytora.h"
#include "editor/TabWystaw.h"

#include "common/RodzajeDokumentow.h"
#include "data/Numeracja.h"
#include "editor/Form_Faktury_Expo.h"
#include "editor/Platnosci.h"
#include "editor/WbrFktZaliczkowa.h"
#include "editor/Wyliczenia.h"
#include "editor/ZapisDokumentu.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Exception.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/Events.h"
#include "printouts/DrukDokumentu.h"
#include "printouts/OperacjeEdytora.h"
#include "shell/Kontrolki.h"
#include "shell/PracaNiezapisana.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QStandardItemModel>
#include <QStyle>
#include <QTimer>

using k7::db::DataSetState;
using k7::db::LocateOption;
using namespace edytor;
using namespace kontrolki;

namespace {

// Tracks Backspace in the remarks box: deleting is not completed.
class KlawiszUwag : public QObject
{
public:
    explicit KlawiszUwag(TTabWystaw* okno) : QObject(okno), m_okno(okno) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Backspace && !k->isAutoRepeat())
                m_okno->backspace_wcisniety = e->type() == QEvent::KeyPress;
        }
        return QObject::eventFilter(o, e);
    }

private:
    TTabWystaw* m_okno;
};

// Enter in the goods box (its list closed) adds the goods, as "Dodaj towar do listy" does.
class EnterDodajeTowar : public QObject
{
public:
    explicit EnterDodajeTowar(TTabWystaw* okno) : QObject(okno), m_okno(okno) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            const QAbstractItemView* lista = m_okno->CB_Towary->view();
            if ((k == Qt::Key_Return || k == Qt::Key_Enter) && !(lista && lista->isVisible())) {
                m_okno->btnDodajTowar->click();
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    TTabWystaw* m_okno;
};

// Remembers the issue date when the user enters its field.
class WejsciePolaDaty : public QObject
{
public:
    explicit WejsciePolaDaty(TTabWystaw* okno) : QObject(okno), m_okno(okno) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn)
            m_okno->ostatnia_data_wystawienia = m_okno->DateTimePicker1->date();
        return QObject::eventFilter(o, e);
    }

private:
    TTabWystaw* m_okno;
};

QToolButton* Przycisk(QWidget* rodzic, const QString& tekst, const QString& podpowiedz,
                      QStyle::StandardPixmap ikona = QStyle::SP_CustomBase)
{
    auto* b = new QToolButton(rodzic);
    b->setToolTip(podpowiedz);
    b->setAutoRaise(false);
    if (ikona != QStyle::SP_CustomBase) {
        b->setIcon(rodzic->style()->standardIcon(ikona));
        b->setFixedSize(22, 22);
    } else {
        b->setText(tekst);
    }
    return b;
}

// Puts buttons right of a control that sits in a grid layout.
void DodajObok(QWidget* pole, std::initializer_list<QToolButton*> przyciski)
{
    auto* siatka =
        qobject_cast<QGridLayout*>(pole->parentWidget() ? pole->parentWidget()->layout() : nullptr);
    const int i = siatka ? siatka->indexOf(pole) : -1;
    if (i < 0) {
        for (QToolButton* b : przyciski)
            b->setVisible(false);
        return;
    }
    int w, k, ws, ks;
    siatka->getItemPosition(i, &w, &k, &ws, &ks);
    siatka->removeWidget(pole);
    auto* rzad = new QHBoxLayout;
    rzad->setContentsMargins(0, 0, 0, 0);
    rzad->setSpacing(2);
    rzad->addWidget(pole, 1);
    for (QToolButton* b : przyciski)
        rzad->addWidget(b);
    siatka->addLayout(rzad, w, k, ws, ks);
}

} // namespace

// ================================================================= wiring

void TTabWystaw::PolaczZdarzeniaEdytora()
{
    if (edytor_polaczony)
        return;
    edytor_polaczony = true;

    // What the print dispatcher does with the document before and after printing it.
    UstawOperacjeEdytora(m_okno, {.potwierdzPozycje = [this] { btnPotwierdzPozClick(btnPotwierdzPoz); },
                                  .saZmiany = [this] { return SprawdzCzySaZmianyWrekordzieZebyNadpisac(); },
                                  .zapisz = [this] { return ZapiszDokument(*this); },
                                  .nowa = [this] { btnNowaClick(btnNowa); }});

    // Buttons beside the number, the parties and the goods.
    SpeedButton58 =
        Przycisk(ED_NrFaktury->parentWidget(), QStringLiteral("+"), QStringLiteral("Zwiększ numer o 1"));
    SpeedButton57 =
        Przycisk(ED_NrFaktury->parentWidget(), QStringLiteral("−"), QStringLiteral("Zmniejsz numer o 1"));
    SpeedButton56 = Przycisk(ED_NrFaktury->parentWidget(), QStringLiteral("?"), QString());
    DodajObok(ED_NrFaktury, {SpeedButton58, SpeedButton57, SpeedButton56});
    const auto edytuj = QStyle::SP_FileDialogDetailedView;
    const auto szukaj = QStyle::SP_FileDialogContentsView;
    SpeedButton4 =
        Przycisk(CB_Sprzedawcy->parentWidget(), QString(), QStringLiteral("Edytuj sprzedawcę"), edytuj);
    DodajObok(CB_Sprzedawcy, {SpeedButton4});
    SpeedButton3 =
        Przycisk(CB_Kontrahenci->parentWidget(), QString(), QStringLiteral("Edytuj kontrahenta"), edytuj);
    btnNIP = Przycisk(CB_Kontrahenci->parentWidget(), QString(), QStringLiteral("Szukaj"), szukaj);
    DodajObok(CB_Kontrahenci, {SpeedButton3, btnNIP});
    SpeedButton2 = Przycisk(CB_Towary->parentWidget(), QString(), QStringLiteral("Edytuj towar"), edytuj);
    SpeedButton47 = Przycisk(CB_Towary->parentWidget(), QString(), QStringLiteral("Szukaj"), szukaj);
    // The goods row is a box layout nested in the tab's layout: find it and put
    // the buttons after the combo.
    for (QHBoxLayout* l : CB_Towary->parentWidget()->findChildren<QHBoxLayout*>()) {
        const int i = l->indexOf(CB_Towary);
        if (i >= 0) {
            l->insertWidget(i + 1, SpeedButton47);
            l->insertWidget(i + 1, SpeedButton2);
            break;
        }
    }
    // The rate shows five significant digits ("4,3123"): room for them.
    ED_Kurs->setMinimumWidth(ED_Kurs->fontMetrics().horizontalAdvance(QStringLiteral("0,00000")) + 8);
    for (QLabel* l : ED_Wplacono->parentWidget()->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("Wpłacono"))
            Label22 = l;

    // The lines grid: its columns, editable cells, and the popup that shows or
    // hides columns.
    if (!DBGrid_Pozycje->hasColumnList()) {
        QList<k7::GridColumn> kolumny;
        const QStringList stawki{"nd.", "zw.", "np.", "0", "5", "7", "8", "23"};
        const QStringList rabaty{"1",  "2",  "3",  "4",  "5",  "7",  "10", "15", "20", "25", "30", "35", "40",
                                 "45", "50", "55", "60", "65", "70", "75", "80", "85", "90", "95", "99"};
        const int szerokosci[] = {30, 260, 70, 70, 50, 80, 80, 45, 80, 80, 80, 60, 60};
        int i = 0;
        for (const KolumnaPozycji& k : KolumnyPozycji) {
            const QString pole = QLatin1String(k.pole);
            kolumny << k7::GridColumn(pole, QString::fromUtf8(k.tytul), szerokosci[i++], {}, true,
                                      pole == QLatin1String("VAT")       ? stawki
                                      : pole == QLatin1String("RABATPR") ? rabaty
                                                                         : QStringList());
        }
        DBGrid_Pozycje->setColumns(kolumny);
    }
    DBGrid_Pozycje->setReadOnly(false);
    // The lines show in the order of their numbers, which the totals keep equal to the order shown.
    if (m_okno.Engine)
        m_okno.Engine->pozycje->setIndexFieldNames(QStringLiteral("LP"));
    if (Popup_Pozycje->actions().isEmpty())
        for (const KolumnaPozycji& k : KolumnyPozycji) {
            QAction* a = Popup_Pozycje->addAction(QString::fromUtf8(k.podpisMenu));
            a->setObjectName(QLatin1String(k.pozycjaMenu));
            a->setCheckable(true);
            a->setChecked(true);
        }
    connect(Popup_Pozycje, &QMenu::triggered, this, [this](QAction* a) { PopupMenu1Click(a); });
    DBGrid_Pozycje->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid_Pozycje, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { Popup_Pozycje->popup(DBGrid_Pozycje->viewport()->mapToGlobal(p)); });
    DBGrid_Pozycje->setOnKeyDown(
        [this](int& key, Qt::KeyboardModifiers) { DBGrid_PozycjeKeyDown(DBGrid_Pozycje, key); });
    connect(DBGrid_Pozycje, &k7::DataGrid::exited, this, [this] { DBGrid_PozycjeExit(DBGrid_Pozycje); });
    connect(DBGrid_Pozycje, &k7::DataGrid::colExit, this, [this] { DBGrid_PozycjeColExit(DBGrid_Pozycje); });
    connect(DBGrid_Pozycje, &k7::DataGrid::mouseDown, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, const QPoint& p) {
                DBGrid_PozycjeMouseDown(DBGrid_Pozycje, p);
            });

    // Buttons.
    k7::onClick(btnNowa, this, [this] {
        if (!ZapytajOZapisie())
            return;
        btnNowaClick(btnNowa);
        // A new advance invoice is a new chain, a further advance or a final settlement: asked as the
        // choice of the kind asks.
        if (CB_Rodzaj->currentText() == QLatin1String(RodzajZaliczkowa) && !checkProforma->isChecked())
            CB_RodzajChange(btnNowa);
    });
    k7::onClick(btnZapisz, this, &TTabWystaw::btnZapiszClick);
    k7::onClick(btnDodajTowar, this, &TTabWystaw::btnDodajTowarClick);
    k7::onClick(btnDodajPoz, this, [this] {
        btnDodajPozClick(btnDodajPoz);
        // The new line stays open for typing: its name cell takes the keys, not the goods box.
        const int nazwa = DBGrid_Pozycje->columnOfField(QStringLiteral("NAZWA"));
        const QModelIndex biezacy = DBGrid_Pozycje->currentIndex();
        if (nazwa >= 0 && biezacy.isValid() && m_okno.Engine->pozycje->state() == DataSetState::Insert) {
            DBGrid_Pozycje->setFocus();
            // Moving to the name is no leaving of a filled cell: the line is not confirmed yet.
            const QSignalBlocker bezWyjscia(DBGrid_Pozycje);
            DBGrid_Pozycje->setCurrentIndex(biezacy.sibling(biezacy.row(), nazwa));
        }
    });
    k7::onClick(btnUsunPoz, this, &TTabWystaw::btnUsunPozClick);
    k7::onClick(btnPotwierdzPoz, this, &TTabWystaw::btnPotwierdzPozClick);
    k7::onClick(SpeedButton56, this, &TTabWystaw::SpeedButton56Click);
    k7::onClick(SpeedButton57, this, &TTabWystaw::SpeedButton57Click);
    k7::onClick(SpeedButton58, this, &TTabWystaw::SpeedButton58Click);
    k7::onClick(SpeedButton4, this, &TTabWystaw::SpeedButton4Click);
    k7::onClick(SpeedButton3, this, &TTabWystaw::SpeedButton3Click);
    k7::onClick(SpeedButton2, this, &TTabWystaw::SpeedButton2Click);
    k7::onClick(btnNIP, this, &TTabWystaw::btnNIPClick);
    k7::onClick(SpeedButton47, this, &TTabWystaw::SpeedButton47Click);
    k7::onClick(btnKursy, this, &TTabWystaw::btnKursyClick);
    k7::onClick(btnPodglad, this, [this] {
        if (k7::acceptTypedDates(this))
            DrukujDokumentEdytora(m_okno, 0);
    });
    k7::onClick(btnDrukujSmall, this, &TTabWystaw::btnDrukujSmallClick);
    k7::onClick(sbtnDrukujPDF, this, &TTabWystaw::sbtnDrukujPDFClick);
    k7::onClick(btnFakturySzcz, this, &TTabWystaw::btnFakturySzczClick);

    // Combos: a choice from the list, and typing into an editable one, are the
    // user's changes; setting them in code runs no handler.
    auto zmiana = [this](QComboBox* c, void (TTabWystaw::*h)(QObject*)) {
        connect(c, &QComboBox::activated, this, [this, c, h] { (this->*h)(c); });
        if (c->lineEdit())
            connect(c->lineEdit(), &QLineEdit::textEdited, this, [this, c, h] { (this->*h)(c); });
    };
    zmiana(CB_Sprzedawcy, &TTabWystaw::CB_SprzedawcyChange);
    zmiana(CB_Kontrahenci, &TTabWystaw::CB_KontrahenciChange);
    zmiana(CB_Grupy_K, &TTabWystaw::CB_Grupy_KChange);
    zmiana(CB_Grupy_T, &TTabWystaw::CB_Grupy_TChange);
    zmiana(CB_Towary, &TTabWystaw::CB_TowaryChange);
    zmiana(CB_Rodzaj_Tmp, &TTabWystaw::CB_Rodzaj_TmpChange);
    zmiana(CB_FormaPl, &TTabWystaw::CB_FormaPlChange);
    zmiana(CB_TerminPl, &TTabWystaw::CB_TerminPlChange);
    zmiana(CB_Waluta, &TTabWystaw::CB_WalutaChange);

    // Check boxes run their click handler on every change of state, as the kind
    // handler relies on.
    k7::onClick(checkProforma, this, &TTabWystaw::checkProformaClick);
    k7::onToggle(checkWplacono, this, &TTabWystaw::checkWplaconoClick);

    // The issue date: typed (and left) or picked from the calendar.
    auto dataWystawienia = [this] {
        if (DateTimePicker1->date() == ostatnia_data_wystawienia)
            return;
        ostatnia_data_wystawienia = DateTimePicker1->date();
        DateTimePicker1Change(DateTimePicker1);
    };
    connect(DateTimePicker1, &QDateEdit::editingFinished, this, dataWystawienia);
    // Dates set in code run no handler: what the user leaves is compared with what was there on entering.
    DateTimePicker1->installEventFilter(new WejsciePolaDaty(this));
    if (QCalendarWidget* kal = DateTimePicker1->calendarWidget())
        connect(kal, &QCalendarWidget::clicked, this, [this, dataWystawienia](QDate d) {
            DateTimePicker1->setDate(d);
            dataWystawienia();
        });

    k7::onChange(ED_Wplacono, this, &TTabWystaw::ED_WplaconoChange);
    connect(ED_Kurs, &QLineEdit::editingFinished, this, [this] { ED_KursExit(ED_Kurs); });
    k7::onChange(ED_Uwagi, this, &TTabWystaw::ED_UwagiChange);
    ED_Uwagi->installEventFilter(new KlawiszUwag(this));

    // Keys of the tab: Ctrl+S saves, Ctrl+N starts a new document, Ctrl+P prints; Enter in the goods box
    // adds the chosen goods as "Dodaj towar do listy" does.
    QWidget* zakladka = btnZapisz->parentWidget();
    const auto skrot = [this, zakladka](const QKeySequence& klawisze, QAbstractButton* przycisk) {
        auto* s = new QShortcut(klawisze, zakladka, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, [przycisk] {
            if (przycisk->isEnabled() && przycisk->isVisible())
                przycisk->click();
        });
    };
    skrot(QKeySequence(Qt::CTRL | Qt::Key_S), btnZapisz);
    skrot(QKeySequence(Qt::CTRL | Qt::Key_N), btnNowa);
    skrot(QKeySequence(Qt::CTRL | Qt::Key_P), btnDrukujSmall);
    CB_Towary->installEventFilter(new EnterDodajeTowar(this));
    if (CB_Towary->lineEdit())
        CB_Towary->lineEdit()->installEventFilter(new EnterDodajeTowar(this));
}

// ================================================================= new
// document

void TTabWystaw::btnNowaClick(QObject* Sender)
{
    // 1.
    if (!Polaczony(m_okno))
        return;
    // A new document builds on nothing: every field is open.
    UstawBlokade(std::nullopt, QString());
    // 2.
    const QDate dzis = QDate::currentDate();
    DateTimePicker1->setDate(dzis);
    DateTimePicker2->setDate(dzis);
    DateTimePicker3->setDate(dzis);
    ostatnia_data_wystawienia = dzis;
    // The due date of the term the editor keeps, counted from the new issue date.
    CB_TerminPlChange(Sender);
    // 3.
    m_okno.Engine->Numeracje->locate(
        QStringLiteral("ID_NUMERACJI"),
        m_okno.Engine->Sprzedawcy->fieldByName(QStringLiteral("ID_NUMERACJI"))->value(),
        LocateOption::PartialKey);
    // 4.
    try {
        m_okno.Engine->pozycje->close();
        m_okno.Engine->L_pozycje->close();
        m_okno.Engine->L_pozycje->setSql(QStringLiteral("DELETE FROM POZYCJE"));
        m_okno.Engine->L_pozycje->execSql();
        m_okno.Engine->pozycje->open();
        m_okno.Engine->Numeracje->refresh();
        aktualny_licznik =
            m_okno.Engine->Numeracje->fieldByName(QStringLiteral("AKTUALNY_NUMER"))->asInteger();
    } catch (const std::exception& e) {
        ObslugaWyjatku(&m_okno, QStringLiteral("btnNowaClick()"), e, true);
    }
    // 5.
    flaga_wydruku = false;
    wczytany_numer.clear();
    trzymany = {};
    // 6.
    const int rodzaj =
        k7::IniFile(PlikUstawien()).readInteger(QStringLiteral("MainForm"), QStringLiteral("CB_Rodzaj"), 0);
    CB_Rodzaj->setCurrentIndex(rodzaj >= 0 && rodzaj < CB_Rodzaj->count() ? rodzaj : 0);
    CB_Rodzaj_Tmp->setCurrentIndex(CB_Rodzaj_Tmp->findText(CB_Rodzaj->currentText()));
    // 7.
    if (CB_Rodzaj->currentText() == QLatin1String(RodzajZaliczkowa)) {
        try {
            if (!m_okno.Engine->Sprzedawcy->isActive())
                m_okno.Engine->Sprzedawcy->open();
            UstawNumeracje(true);
        } catch (const std::exception& e) {
            ObslugaWyjatku(&m_okno, QStringLiteral("btnNowaClick()"), e, true);
        }
    }
    PokazNumer(OperacjaNumeru::NowyDokument, false);
    if (CB_Rodzaj->currentText() != QLatin1String(RodzajZaliczkowa))
        ED_Wplacono2->setVisible(false);
    // 8.
    if (checkProforma->isChecked())
        checkProformaClick(Sender);
    // 9. A new document starts in the home currency at the table's rate, whatever the document before
    // used; the contractor's default may choose another (step 16). Codes a loaded document added to the
    // list, which have no rate, leave it.
    rabat = 0;
    while (CB_Waluta->count() > std::max(1, int(kursy_walut.size())))
        CB_Waluta->removeItem(CB_Waluta->count() - 1);
    CB_Waluta->setCurrentIndex(0);
    if (kursy_walut.empty())
        ED_Kurs->setText(QStringLiteral("1"));
    CB_WalutaChange(CB_Waluta);
    // 10.
    m_okno.Engine->stawkiVAT->close();
    m_okno.Engine->stawkiVAT->emptyTable();
    m_okno.Engine->stawkiVAT->open();
    // 11.
    ED_Wplacono->clear();
    ED_ImieNazwK->clear();
    ED_Pozostalo->clear();
    ED_Uwagi->clear();
    ED_Netto->setText(QStringLiteral("0"));
    ED_VAT->setText(QStringLiteral("0"));
    ED_Brutto->setText(QStringLiteral("0"));
    CB_Kontrahenci->setEditText(QString());
    CB_Towary->setEditText(QString());
    edtPoprzedniaFktZal->clear();
    poprzedniaWybrana.clear();
    tozsamoscPoprzedniej.reset();
    ED_Wplacono2->setVisible(false);
    ED_Wplacono2->setText(QStringLiteral("0"));
    ED_Zamowienie->clear();
    ED_Slownie->clear();
    // 12. (Nothing of an earlier advance chain is carried into the new document.)
    suma_netto = suma_vat = suma_brutto = suma_zaliczek = kwota_funduszu = 0;
    do_zaplaty = pozostalo = 0;
    // 13. (The lines, and with them their goods, went in step 4.)
    // 14.
    WczytajSprzedawcow(CB_Sprzedawcy);
    CB_Sprzedawcy->setEditText(domyslny_sprzedawca);
    CB_SprzedawcyChange(CB_Sprzedawcy);
    // 15. The group handlers read the contractors and the goods of the group anew.
    WczytajGrupyKontrahentow(CB_Grupy_K);
    WczytajGrupyTowarow(CB_Grupy_T);
    CB_Grupy_KChange(CB_Grupy_K);
    CB_Grupy_TChange(CB_Grupy_T);
    // 16. (The list is the one step 15 read.)
    CB_Kontrahenci->setEditText(UlubionyIstniejacy(m_okno));
    CB_KontrahenciChange(CB_Kontrahenci);
    // 17.
    CB_Towary->setEditText(UlubionyTowarOkna(m_okno));
    // 18.
    UstawEtykietyRodzaju();
    // Nothing of the new document is worth a question until it has lines.
    stan_zapisany.clear();
}

// ================================================================= unsaved work

namespace {

// What a save stores of the document, as one text: the header controls the save reads and every line.
QString ObrazDokumentu(TTabWystaw& o)
{
    const auto data = [](const QDateEdit* d) { return d->date().toString(Qt::ISODate); };
    const auto znacznik = [](const QAbstractButton* b) {
        return b->isChecked() ? QStringLiteral("1") : QString();
    };
    QStringList t{o.ED_NrFaktury->text(),
                  o.CB_Sprzedawcy->currentText(),
                  o.CB_Kontrahenci->currentText(),
                  QString::number(o.CB_Rodzaj->currentIndex()),
                  znacznik(o.checkProforma),
                  data(o.DateTimePicker1),
                  data(o.DateTimePicker2),
                  data(o.DateTimePicker3),
                  o.CB_TerminPl->currentText(),
                  o.CB_FormaPl->currentText(),
                  o.ED_Zamowienie->text(),
                  znacznik(o.checkMs),
                  o.ED_MiejscWyst->text(),
                  o.CB_Waluta->currentText(),
                  o.ED_Kurs->text(),
                  o.ED_Wplacono->text(),
                  o.ED_Uwagi->text(),
                  o.Zdarzenie->currentText(),
                  o.Kolumna->currentText(),
                  znacznik(o.checkLiczOdNetto),
                  o.edtPoprzedniaFktZal->text()};
    const auto liczba = [](double v) { return QString::number(v, 'g', 15); };
    for (const PozycjaZapisu& p : PozycjeRobocze(o))
        t << QString::number(p.lp) << p.nazwa << liczba(p.ilosc) << p.vat << p.jm << liczba(p.netto)
          << liczba(p.nettoJedn) << liczba(p.kwotaVat) << liczba(p.brutto) << p.pkwiu << p.klasa
          << p.rabatpr.toString() << p.idTowaru;
    return t.join(QChar(0x1f));
}

} // namespace

void TTabWystaw::ZapamietajDokument()
{
    try {
        stan_zapisany = ObrazDokumentu(*this);
    } catch (const std::exception&) {
        stan_zapisany.clear();
    }
}

bool TTabWystaw::NiezapisaneZmiany()
{
    if (!m_okno.Engine || !m_okno.Engine->DB->isConnected())
        return false;
    try {
        k7::db::Table& p = *m_okno.Engine->pozycje;
        // A line being typed is a change; a document without lines cannot be saved, so it holds nothing
        // worth asking about.
        if (Edytowany(&p) && p.isModified())
            return true;
        if (!p.isActive() || p.rowCount() == 0)
            return false;
        return ObrazDokumentu(*this) != stan_zapisany;
    } catch (const std::exception&) {
        return false;
    }
}

bool TTabWystaw::ZapytajOZapisie()
{
    return !NiezapisaneZmiany() || PytanieOZapisie([this] { return ZapiszDokument(*this); });
}
