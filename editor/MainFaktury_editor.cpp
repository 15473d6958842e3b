// Handlers of the "Wystaw" tab: the document editor. The current document is
// the tab's controls, the scratch tables POZYCJE (lines) and STAWKIVAT (sums
// per rate) and the window's totals; these handlers keep them in step. The save
// lives apart (btnZapiszClick).

#include "shell/MainFaktury.h"

#include "corrections/Form_Faktury_Expo.h"
#include "data/DB_Engine_FireBird.h"
#include "data/Login.h"
#include "editor/Numeracja.h"
#include "editor/Platnosci.h"
#include "editor/RodzajeDokumentow.h"
#include "editor/WbrFktZaliczkowa.h"
#include "editor/Wyliczenia.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Exception.h"
#include "platform/system/Formats.h"
#include "platform/widgets/MessageService.h"
#include "shell/Util.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QStyle>
#include <QTimer>

using k7::db::DataSetState;
using k7::db::LocateOption;

namespace {

// The pick list entry that stands for no group filter. WypelnijGrupami puts it first in the group
// combos, and the contractor and goods loaders compare the combo's text with it to choose the
// unfiltered query, so all of them must go on sharing this one constant.
const QString Wszyscy = QStringLiteral("-- wszyscy --");

// Insert counts as well as Edit, so a line just added and not yet posted is pending too. Callers
// post such a row before they count, walk or add up the lines; otherwise the values still being
// typed would be left out.
bool Edytowany(const k7::db::DataSet* ds)
{
    return ds->state() == DataSetState::Edit || ds->state() == DataSetState::Insert;
}

void Uwaga(const QString& tekst)
{
    k7::messageBox(QStringLiteral("Uwaga"), tekst, k7::MessageIcon::Warning, k7::MessageButton::Ok);
}

// Selects the item with the text; an editable combo also shows the text when no
// item has it.
void WybierzTekst(QComboBox* c, const QString& tekst)
{
    // The index is set before the edit text because a change of index overwrites the text. When no
    // item matches, findText gives -1 and nothing is selected; an editable combo then still shows
    // the wanted text, a fixed list shows nothing.
    const int i = c->findText(tekst);
    c->setCurrentIndex(i);
    if (c->isEditable())
        c->setEditText(tekst);
}

// Two decimals whatever Precyzja or the currency format say, so 12.5 shows with "50" after the
// separator. The total boxes and the text handed to KwotaSlownie both come from here, so the
// figures and the amount in words agree.
QString Kwota2(double v)
{
    return k7::floatToStrF(v, k7::FloatFormat::Fixed, 15, 2);
}

// WczytajWaluty reads the rates from this file and ED_KursExit writes a corrected rate back to it,
// so both must take the path from here.
QString PlikWalut()
{
    return KatalogProgramu() + QStringLiteral("waluty.ini");
}

// The login dialog's check decides when that dialog exists. Without it the answer is the
// connection flag of the main window's engine, and the null tests run from the outside in, so a
// window still being built counts as not connected.
bool Polaczony()
{
    if (Dlg_Login)
        return Dlg_Login->SprawdzPolaczenie();
    return Form_MainFaktury && Form_MainFaktury->Engine && Form_MainFaktury->Engine->DB->isConnected();
}

// Tracks Backspace in the remarks box: deleting is not completed.
class KlawiszUwag : public QObject
{
public:
    // The window is also the filter's parent, so the filter is deleted with it and m_okno cannot
    // outlive what it points to.
    explicit KlawiszUwag(TForm_MainFaktury* okno) : QObject(okno), m_okno(okno) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
            auto* k = static_cast<QKeyEvent*>(e);
            // Auto-repeat events are passed over because a held key sends release and press pairs;
            // the releases would clear the flag between two deletions, and ED_UwagiChange would
            // then complete the text the user is deleting.
            if (k->key() == Qt::Key_Backspace && !k->isAutoRepeat())
                m_okno->backspace_wcisniety = e->type() == QEvent::KeyPress;
        }
        // The base class answers false, so the key still reaches the field; this filter only
        // watches.
        return QObject::eventFilter(o, e);
    }

private:
    TForm_MainFaktury* m_okno;
};

// Remembers the issue date when the user enters its field.
class WejsciePolaDaty : public QObject
{
public:
    explicit WejsciePolaDaty(TForm_MainFaktury* okno) : QObject(okno), m_okno(okno) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // This is the value the dataWystawienia handler in PolaczZdarzeniaEdytora compares with.
        // It is taken on entering, because code such as btnNowaClick or a loader may have set the
        // date since the user last left the field.
        if (e->type() == QEvent::FocusIn)
            m_okno->ostatnia_data_wystawienia = m_okno->DateTimePicker1->date();
        return QObject::eventFilter(o, e);
    }

private:
    TForm_MainFaktury* m_okno;
};

// SP_CustomBase serves as the mark for "no icon": the button then shows its text at its natural
// size. With a real icon the text is not used and the size is fixed, so the caller passes an empty
// text and relies on the tooltip.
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
    // Without a grid cell to share, the buttons would lie loose at the corner of their parent, so
    // they are hidden. They still exist, and the signal connections made later stay valid.
    if (i < 0) {
        for (QToolButton* b : przyciski)
            b->setVisible(false);
        return;
    }
    int w, k, ws, ks;
    siatka->getItemPosition(i, &w, &k, &ws, &ks);
    // The cell and its spans are read before the control is taken out, since the index is void
    // afterwards. The new row then goes into that same cell, with the control taking all spare
    // width and the buttons keeping theirs.
    siatka->removeWidget(pole);
    auto* rzad = new QHBoxLayout;
    rzad->setContentsMargins(0, 0, 0, 0);
    rzad->setSpacing(2);
    rzad->addWidget(pole, 1);
    for (QToolButton* b : przyciski)
        rzad->addWidget(b);
    siatka->addLayout(rzad, w, k, ws, ks);
}

// Lines grid: column, title, pick list; the popup items in the same order.
struct KolumnaPozycji
{
    // The texts are plain char literals: field and action names are ASCII and read with
    // QLatin1String, while titles and captions hold Polish letters and must go through
    // QString::fromUtf8.
    const char* pole;
    const char* tytul;
    const char* pozycjaMenu;
    const char* podpisMenu;
};
// The order of the rows is a contract. The grid columns, the width table and the popup items are
// built by walking this array, and PopupMenu1Click turns the position of a menu item straight into
// a row here.
const KolumnaPozycji KolumnyPozycji[] = {
    {"LP", "Lp.", "TestLP", "Lp."},
    {"NAZWA", "Nazwa (rodzaj) towaru lub usługi", "TestNazwa", "Nazwa (rodzaj) towaru lub usługi"},
    {"PKWIU", "PKWiU", "Test41", "PKWiU"},
    {"ILOSC", "Ilość/Zakres", "Ilosc1", "Ilość/Zakres"},
    {"JM", "Miara", "Jm1", "Miara"},
    {"NETTO_JEDN", "Netto jedn.", "NettoJednostkowe1", "Netto jednostkowe"},
    {"NETTO", "Netto", "KwotaNetto1", "Netto"},
    {"VAT", "VAT", "VAT1", "VAT"},
    {"KWOTAVAT", "Kwota VAT", "KwotaVAT1", "Kwota VAT"},
    {"BRUTTO_JEDN", "Brutto jedn.", "BruttoJednostkowe1", "Brutto jednostkowe"},
    {"BRUTTO", "Brutto", "Brutto1", "Brutto"},
    {"RABATPR", "Rabat %", "Rabat1", "Rabat %"},
    {"KLASA", "Klasa", "Klasa1", "Klasa"},
};

} // namespace

// ================================================================= wiring

void TForm_MainFaktury::PolaczZdarzeniaEdytora()
{
    // WczytajWaluty calls this each time the currency list is loaded, not only at the start. A
    // second pass would create the side buttons again and connect every handler twice, so that one
    // click would add two lines.
    if (edytor_polaczony)
        return;
    edytor_polaczony = true;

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
            // Both buttons are inserted at the same position, so the second pushes the first to
            // the right: the row ends up as combo, SpeedButton2, SpeedButton47. The loop then
            // stops, as the combo sits in one layout only.
            l->insertWidget(i + 1, SpeedButton47);
            l->insertWidget(i + 1, SpeedButton2);
            break;
        }
    }
    // The rate shows five significant digits ("4,3123"): room for them.
    ED_Kurs->setMinimumWidth(ED_Kurs->fontMetrics().horizontalAdvance(QStringLiteral("0,00000")) + 8);
    // The label is found by its caption, so changing that caption in the tab's layout would leave
    // Label22 unset by this loop.
    for (QLabel* l : ED_Wplacono->parentWidget()->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("Wpłacono"))
            Label22 = l;

    // The lines grid: its columns, editable cells, and the popup that shows or
    // hides columns.
    if (!DBGrid_Pozycje->hasColumnList()) {
        QList<k7::GridColumn> kolumny;
        // The word rates are valid values of the VAT column. They carry no number, and
        // btnDodajTowarClick works with a rate of 0 for them while the line keeps the word itself.
        const QStringList stawki{"nd.", "zw.", "np.", "0", "5", "7", "8", "23"};
        const QStringList rabaty{"1",  "2",  "3",  "4",  "5",  "7",  "10", "15", "20", "25", "30", "35", "40",
                                 "45", "50", "55", "60", "65", "70", "75", "80", "85", "90", "95", "99"};
        // One width per row of KolumnyPozycji, taken by position. A column added there needs a
        // width here as well, or szerokosci[i++] reads past the end of the array.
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
    if (Engine)
        Engine->pozycje->setIndexFieldNames(QStringLiteral("LP"));
    // The items are added in table order and only to an empty menu, so the position of an action
    // stays equal to the row of its column. Each starts checked, matching columns that start
    // visible.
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
    // The key comes in by reference: DBGrid_PozycjeKeyDown sets it to 0 for the keys it has dealt
    // with and leaves the others unchanged.
    DBGrid_Pozycje->setOnKeyDown(
        [this](int& key, Qt::KeyboardModifiers) { DBGrid_PozycjeKeyDown(DBGrid_Pozycje, key); });
    connect(DBGrid_Pozycje, &k7::DataGrid::exited, this, [this] { DBGrid_PozycjeExit(DBGrid_Pozycje); });
    connect(DBGrid_Pozycje, &k7::DataGrid::colExit, this, [this] { DBGrid_PozycjeColExit(DBGrid_Pozycje); });
    connect(DBGrid_Pozycje, &k7::DataGrid::mouseDown, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, const QPoint& p) {
                DBGrid_PozycjeMouseDown(DBGrid_Pozycje, p);
            });

    // Buttons.
    connect(btnNowa, &QToolButton::clicked, this, [this] { btnNowaClick(btnNowa); });
    connect(btnZapisz, &QToolButton::clicked, this, [this] { btnZapiszClick(btnZapisz); });
    connect(btnDodajTowar, &QPushButton::clicked, this, [this] { btnDodajTowarClick(btnDodajTowar); });
    connect(btnDodajPoz, &QToolButton::clicked, this, [this] { btnDodajPozClick(btnDodajPoz); });
    connect(btnUsunPoz, &QToolButton::clicked, this, [this] { btnUsunPozClick(btnUsunPoz); });
    connect(btnPotwierdzPoz, &QToolButton::clicked, this, [this] { btnPotwierdzPozClick(btnPotwierdzPoz); });
    connect(SpeedButton56, &QToolButton::clicked, this, [this] { SpeedButton56Click(SpeedButton56); });
    connect(SpeedButton57, &QToolButton::clicked, this, [this] { SpeedButton57Click(SpeedButton57); });
    connect(SpeedButton58, &QToolButton::clicked, this, [this] { SpeedButton58Click(SpeedButton58); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(SpeedButton4); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(SpeedButton3); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(SpeedButton2); });
    connect(btnNIP, &QToolButton::clicked, this, [this] { btnNIPClick(btnNIP); });
    connect(SpeedButton47, &QToolButton::clicked, this, [this] { SpeedButton47Click(SpeedButton47); });
    connect(btnKursy, &QPushButton::clicked, this, [this] { btnKursyClick(btnKursy); });
    connect(btnDrukujSmall, &QToolButton::clicked, this, [this] { btnDrukujSmallClick(btnDrukujSmall); });
    connect(sbtnDrukujPDF, &QToolButton::clicked, this, [this] { sbtnDrukujPDFClick(sbtnDrukujPDF); });
    connect(btnFakturySzcz, &QToolButton::clicked, this, [this] { btnFakturySzczClick(btnFakturySzcz); });

    // Combos: a choice from the list, and typing into an editable one, are the
    // user's changes; setting them in code runs no handler.
    auto zmiana = [this](QComboBox* c, void (TForm_MainFaktury::*h)(QObject*)) {
        // QComboBox::activated and QLineEdit::textEdited fire for the user's actions only. Code
        // that sets a combo must therefore call the handler itself when it wants the effects, as
        // btnNowaClick and CB_KontrahenciChange do. A combo that is not editable has no line edit,
        // hence the test.
        connect(c, &QComboBox::activated, this, [this, c, h] { (this->*h)(c); });
        if (c->lineEdit())
            connect(c->lineEdit(), &QLineEdit::textEdited, this, [this, c, h] { (this->*h)(c); });
    };
    zmiana(CB_Sprzedawcy, &TForm_MainFaktury::CB_SprzedawcyChange);
    zmiana(CB_Kontrahenci, &TForm_MainFaktury::CB_KontrahenciChange);
    zmiana(CB_Grupy_K, &TForm_MainFaktury::CB_Grupy_KChange);
    zmiana(CB_Grupy_T, &TForm_MainFaktury::CB_Grupy_TChange);
    zmiana(CB_Towary, &TForm_MainFaktury::CB_TowaryChange);
    zmiana(CB_Rodzaj_Tmp, &TForm_MainFaktury::CB_Rodzaj_TmpChange);
    zmiana(CB_FormaPl, &TForm_MainFaktury::CB_FormaPlChange);
    zmiana(CB_TerminPl, &TForm_MainFaktury::CB_TerminPlChange);
    zmiana(CB_Waluta, &TForm_MainFaktury::CB_WalutaChange);

    // Check boxes run their click handler on every change of state, as the kind
    // handler relies on.
    connect(checkProforma, &QCheckBox::clicked, this, [this] { checkProformaClick(checkProforma); });
    // toggled also fires when the state is changed in code, for instance by CB_RodzajChange;
    // clicked, used for checkProforma, answers to the user alone.
    connect(checkWplacono, &QCheckBox::toggled, this, [this] { checkWplaconoClick(checkWplacono); });
    connect(checkDrukujKurs, &QCheckBox::toggled, this, [this] { checkDrukujKursClick(checkDrukujKurs); });

    // The issue date: typed (and left) or picked from the calendar.
    auto dataWystawienia = [this] {
        // editingFinished comes on Enter and again on leaving the field, and a calendar pick adds
        // a call of its own. Comparing with the last date handled makes one change run the handler
        // once: after a pick from the calendar, leaving the field finds the same date and does
        // nothing.
        if (DateTimePicker1->date() == ostatnia_data_wystawienia)
            return;
        ostatnia_data_wystawienia = DateTimePicker1->date();
        DateTimePicker1Change(DateTimePicker1);
    };
    connect(DateTimePicker1, &QDateEdit::editingFinished, this, dataWystawienia);
    // Dates set in code run no handler: what the user leaves is compared with what was there on entering.
    DateTimePicker1->installEventFilter(new WejsciePolaDaty(this));
    // calendarWidget() gives null when the field has no calendar popup; typing then remains the
    // only way in.
    if (QCalendarWidget* kal = DateTimePicker1->calendarWidget())
        connect(kal, &QCalendarWidget::clicked, this, [this, dataWystawienia](QDate d) {
            // The clicked day goes into the field first, because dataWystawienia reads the date
            // from the field and not from the signal.
            DateTimePicker1->setDate(d);
            dataWystawienia();
        });

    // textEdited ignores the amounts Wylicz and ZaplaconoWCalosci put into the box, so those do
    // not run the handler through the signal; Wylicz calls it directly instead.
    connect(ED_Wplacono, &QLineEdit::textEdited, this, [this] { ED_WplaconoChange(ED_Wplacono); });
    connect(ED_Kurs, &QLineEdit::editingFinished, this, [this] { ED_KursExit(ED_Kurs); });
    connect(ED_Uwagi, &QLineEdit::textEdited, this, [this] { ED_UwagiChange(ED_Uwagi); });
    ED_Uwagi->installEventFilter(new KlawiszUwag(this));
}

// ================================================================= numbering

void TForm_MainFaktury::UstawNumeracje(bool czesciowo)
{
    const k7::db::LocateOptions opcje =
        czesciowo ? k7::db::LocateOptions(LocateOption::PartialKey) : k7::db::LocateOptions();
    // The seller comes first, because the second search takes ID_NUMERACJI from the row the first
    // one leaves current. PokazNumer then reads the counter and the format from the row of
    // Numeracje found here.
    Engine->Sprzedawcy->locate(QStringLiteral("IDENT"), CB_Sprzedawcy->currentText(), opcje);
    Engine->Numeracje->locate(QStringLiteral("ID_NUMERACJI"),
                              Engine->Sprzedawcy->fieldByName(QStringLiteral("ID_NUMERACJI"))->value(),
                              opcje);
}

// Shows a number without using it up: the counter is only read. The kind, the proforma box and the
// operation choose the counter field and a suffix, and the issue date and the series' FORMAT shape
// the rest. Numeracje must already stand on the seller's series.
bool TForm_MainFaktury::PokazNumer(OperacjaNumeru operacja, bool ustawLicznik)
{
    const auto r = RodzinaDlaOperacji(operacja, checkProforma->isChecked(), CB_Rodzaj->currentText(),
                                      CB_Rodzaj_Tmp->currentText(), rozliczenie_zaliczek);
    // No counter family for this operation and kind means the number shown stays as it is, and the
    // caller is told so.
    if (!r)
        return false;
    k7::db::Table& N = *Engine->Numeracje;
    const int licznik = N.fieldByName(r->licznik)->asInteger();
    ED_NrFaktury->setText(
        numer_faktury(licznik, DateTimePicker1->date(), N.fieldByName(QStringLiteral("FORMAT"))->asString()) +
        r->sufiks);
    // Only callers passing true make the counter shown the current one; with false,
    // aktualny_licznik keeps the value it had.
    if (ustawLicznik)
        aktualny_licznik = licznik;
    return true;
}

// The step is written into the seller's numbering series itself, not only into the number shown,
// so it outlasts the current document. The number is then built again from the stored counter.
void TForm_MainFaktury::ZmienNumer(bool wGore)
{
    k7::db::Table& N = *Engine->Numeracje;
    N.locate(QStringLiteral("ID_NUMERACJI"),
             Engine->Sprzedawcy->fieldByName(QStringLiteral("ID_NUMERACJI"))->value(),
             LocateOption::PartialKey);
    N.edit();
    const auto r =
        RodzinaDlaOperacji(OperacjaNumeru::ZmianaLicznika, checkProforma->isChecked(),
                           CB_Rodzaj->currentText(), CB_Rodzaj_Tmp->currentText(), rozliczenie_zaliczek);
    k7::db::Field* f = N.fieldByName(r->licznik);
    int licznik = f->asInteger();
    // Going down stops at zero: 13 becomes 12, while 0 stays 0.
    if (wGore)
        ++licznik;
    else if (licznik > 0)
        --licznik;
    f->setAsInteger(licznik);
    // The row is posted before the number is shown, since PokazNumer reads the counter back from
    // this same row.
    N.post();
    PokazNumer(OperacjaNumeru::ZmianaLicznika, true);
}

void TForm_MainFaktury::SpeedButton58Click(QObject*)
{
    ZmienNumer(true);
}

void TForm_MainFaktury::SpeedButton57Click(QObject*)
{
    ZmienNumer(false);
}

void TForm_MainFaktury::SpeedButton56Click(QObject*)
{
    k7::messageBox(
        k7::MessageService::applicationTitle(),
        QStringLiteral("Aby zwiększyć bądź zmniejszyć aktualny numer o 1 można skorzystać \nodpowiednio z "
                       "przycisków \"+\" oraz \"-\".\nWięcej opcji związanych z numeracją (zmiana aktualnego "
                       "\nnumeru, format numeracji) znajduje się w zakładce administracja."),
        k7::MessageIcon::Information, k7::MessageButton::Ok);
}

void TForm_MainFaktury::AktNumeracje()
{
    try {
        // Each family is judged by its own documents, so an empty table restarts
        // nothing.
        ResetujLiczniki(*Engine, QDate::currentDate(), checkNowaNum->isChecked());
        // The counters may just have been reset through the engine, so the open table is read
        // again before btnNowaClick takes its number from it. Starting a new document also empties
        // the lines of the one on the tab.
        Engine->Numeracje->refresh();
        btnNowaClick(nullptr);
    } catch (const std::exception& e) {
        ObslugaWyjatku(this, QStringLiteral("AktNumeracje()"), e, true);
    }
}

// ================================================================= new
// document

void TForm_MainFaktury::btnNowaClick(QObject* Sender)
{
    // 1.
    if (!Polaczony())
        return;
    // 2.
    const QDate dzis = QDate::currentDate();
    // Setting the dates in code runs no handler, so the number is not rebuilt here; step 7 and the
    // seller's handler in step 14 do that once the numbering series is known.
    DateTimePicker1->setDate(dzis);
    DateTimePicker2->setDate(dzis);
    DateTimePicker3->setDate(dzis);
    // The new date is also recorded as already handled, so that leaving the field without a change
    // is not taken for an edit.
    ostatnia_data_wystawienia = dzis;
    // 3.
    Engine->Numeracje->locate(QStringLiteral("ID_NUMERACJI"),
                              Engine->Sprzedawcy->fieldByName(QStringLiteral("ID_NUMERACJI"))->value(),
                              LocateOption::PartialKey);
    // 4.
    try {
        // The lines are deleted by a separate SQL statement, behind the back of the open table. It
        // is therefore closed first and opened again afterwards, so that it shows the emptied
        // POZYCJE. A failure is reported and the rest of the reset goes on.
        Engine->pozycje->close();
        Engine->L_pozycje->close();
        Engine->L_pozycje->setSql(QStringLiteral("DELETE FROM POZYCJE"));
        Engine->L_pozycje->execSql();
        Engine->pozycje->open();
        Engine->Numeracje->refresh();
        aktualny_licznik = Engine->Numeracje->fieldByName(QStringLiteral("AKTUALNY_NUMER"))->asInteger();
    } catch (const std::exception& e) {
        ObslugaWyjatku(this, QStringLiteral("btnNowaClick()"), e, true);
    }
    // 5.
    flaga_wydruku = false;
    wczytany_numer.clear();
    // 6.
    const int rodzaj =
        k7::IniFile(PlikUstawien()).readInteger(QStringLiteral("MainForm"), QStringLiteral("CB_Rodzaj"), 0);
    // The stored position may not fit the list: with five kinds a stored 9, or a negative value,
    // falls back to the first kind.
    CB_Rodzaj->setCurrentIndex(rodzaj >= 0 && rodzaj < CB_Rodzaj->count() ? rodzaj : 0);
    // The visible combo is matched by text, so the two lists need not hold their kinds in the same
    // order.
    CB_Rodzaj_Tmp->setCurrentIndex(CB_Rodzaj_Tmp->findText(CB_Rodzaj->currentText()));
    // 7.
    if (CB_Rodzaj->currentText() == QLatin1String(RodzajZaliczkowa)) {
        try {
            if (!Engine->Sprzedawcy->isActive())
                Engine->Sprzedawcy->open();
            UstawNumeracje(true);
        } catch (const std::exception& e) {
            ObslugaWyjatku(this, QStringLiteral("btnNowaClick()"), e, true);
        }
    }
    // This number is provisional. In step 14 CB_SprzedawcyChange moves to the default seller's
    // series and shows the number again, unless the kind is RodzajZakupowa, for which it returns
    // early and this number stays.
    PokazNumer(OperacjaNumeru::NowyDokument, false);
    if (CB_Rodzaj->currentText() != QLatin1String(RodzajZaliczkowa))
        ED_Wplacono2->setVisible(false);
    // 8.
    if (checkProforma->isChecked())
        checkProformaClick(Sender);
    // 9.
    rabat = 0;
    // Called by hand to put the listed rate of the selected currency back over one typed for the
    // previous document. It also runs Wylicz when the lines are open, so it comes after they are
    // emptied and before the total boxes are reset.
    CB_WalutaChange(CB_Waluta);
    // 10.
    Engine->stawkiVAT->close();
    Engine->stawkiVAT->emptyTable();
    Engine->stawkiVAT->open();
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
    ED_Wplacono2->setVisible(false);
    ED_Wplacono2->setText(QStringLiteral("0"));
    ED_Zamowienie->clear();
    ED_Slownie->clear();
    // 12. (Nothing of an earlier advance chain is carried into the new document.)
    suma_netto = suma_vat = suma_brutto = suma_zaliczek = kwota_funduszu = 0;
    // Clearing the boxes in code signals nothing, so the amounts behind them are zeroed as well;
    // otherwise the next remainder would be worked out from the previous document's total.
    do_zaplaty = pozostalo = 0;
    // 13.
    lista_pomocnicza = std::make_unique<QStringList>();
    // 14.
    WczytajSprzedawcow(CB_Sprzedawcy);
    // Loading leaves the combo empty, so the remembered seller is put in after it.
    // CB_SprzedawcyChange stores each choice in domyslny_sprzedawca, which makes a new document
    // start with the seller used last.
    CB_Sprzedawcy->setEditText(domyslny_sprzedawca);
    CB_SprzedawcyChange(CB_Sprzedawcy);
    // 15.
    WczytajGrupyKontrahentow(CB_Grupy_K);
    WczytajGrupyTowarow(CB_Grupy_T);
    CB_Grupy_KChange(CB_Grupy_K);
    CB_Grupy_TChange(CB_Grupy_T);
    // 16.
    WczytajKontrahentow(CB_Kontrahenci);
    // The default name must follow the load, which empties the edit field. The same holds for the
    // goods in step 17.
    CB_Kontrahenci->setEditText(UlubionyKontrahent);
    // This applies the contractor's defaults for payment form, term, kind and currency, and so may
    // change the kind chosen in step 6. That is why the labels that depend on the kind are set
    // last.
    CB_KontrahenciChange(CB_Kontrahenci);
    // 17.
    WczytajTowary(CB_Towary);
    CB_Towary->setEditText(UlubionyTowar);
    // 18.
    UstawEtykietyRodzaju();
}

// ================================================================= working
// lines

namespace {

// Moves to where a new line goes: after the current one, or at the end.
void MiejsceNowejPozycji(k7::db::Table& p)
{
    const int lp = p.isEmpty() ? 0 : p.fieldByName(QStringLiteral("LP"))->asInteger();
    // The number is compared with the count to recognise the last line. An empty table gives 0 and
    // 0 and so also appends.
    if (lp == p.recordCount()) {
        p.append();
    } else {
        // An insert opens the new row in front of the current one, so the cursor steps forward
        // first. With 5 lines and the cursor on number 2, it moves to number 3 and inserts there.
        // Running off the end means there was no next line, and the row is appended.
        p.next();
        if (p.eof())
            p.append();
        else
            p.insert();
    }
}

} // namespace

void TForm_MainFaktury::btnDodajTowarClick(QObject*)
{
    try {
        // 1.
        ED_Wplacono->clear();
        // Clearing the box in code signals nothing, so the handler is called to bring the paid and
        // remaining amounts into line with the empty box.
        ED_WplaconoChange(ED_Wplacono);
        k7::db::Table& T = *Engine->Towary;
        const QString ident = CB_Towary->currentText();
        // 2.-4. A text that names no goods is refused like an empty one, instead of
        // adding whatever goods row happened to be current.
        if (ident.isEmpty() || ident == QLatin1String("<brak>") ||
            (!T.isEmpty() && !T.locate(QStringLiteral("IDENT"), ident))) {
            Uwaga(QStringLiteral("Proszę wybrać towar z listy."));
            return;
        }
        if (T.isEmpty())
            return;
        // 5.
        const double magazyn = T.fieldByName(QStringLiteral("MAGAZYN"))->asFloat();
        if (checkMagazyn->isChecked()) {
            // An empty stock refuses the goods, a low one only warns: with a stock of 3 and a
            // minimum of 5 the message appears and the line is still added. With checkMagazyn off
            // neither is looked at.
            if (KwotaZerowa(magazyn)) {
                Uwaga(QStringLiteral("Brak towaru w magazynie !"));
                return;
            }
            if (T.fieldByName(QStringLiteral("MINIMUM"))->asFloat() > magazyn)
                Uwaga(QStringLiteral(
                          "Ilość towaru w magazynie jest poniżej ustalonego minimum ! Stan magazynu: ") +
                      T.fieldByName(QStringLiteral("MAGAZYN"))->asString());
        }
        // 6.
        const QString vat = T.fieldByName(QStringLiteral("VAT"))->asString();
        // Both values feed the arithmetic below. An exempt item passes, since its rate is a word
        // such as "zw." and not an empty text.
        if (CzyPusty(T.fieldByName(QStringLiteral("NETTO"))->asString()) || CzyPusty(vat)) {
            Uwaga(QStringLiteral("Cena netto lub stawka VAT nie są podane."));
            return;
        }
        // 7.
        lista_pomocnicza->append(T.fieldByName(QStringLiteral("IDENT"))->asString());
        // 8.
        k7::db::Table& P = *Engine->pozycje;
        // The count is taken before the new row is opened, so the row being added does not count
        // itself and gets the next free number.
        const int linii = P.recordCount();
        MiejsceNowejPozycji(P);
        P.fieldByName(QStringLiteral("LP"))->setAsInteger(linii + 1);
        P.fieldByName(QStringLiteral("NAZWA"))
            ->setAsString(T.fieldByName(QStringLiteral("NAZWA"))->asString());
        P.fieldByName(QStringLiteral("PKWIU"))
            ->setAsString(T.fieldByName(QStringLiteral("PKWIU"))->asString());
        // One unit, or what is left when stock is watched and less than one remains: a stock of
        // 0.4 gives a quantity of 0.4.
        P.fieldByName(QStringLiteral("ILOSC"))
            ->setAsFloat(checkMagazyn->isChecked() && magazyn < 1 ? magazyn : 1.0);
        P.fieldByName(QStringLiteral("JM"))->setAsString(T.fieldByName(QStringLiteral("JM"))->asString());
        P.fieldByName(QStringLiteral("KLASA"))
            ->setAsString(T.fieldByName(QStringLiteral("KLASA"))->asString());
        P.fieldByName(QStringLiteral("VAT"))->setAsString(vat);
        // 9.
        double stawka = 0;
        // The word rates, and any other text that is no number, leave the rate at 0. The VAT
        // column has already received the original text, so the rates stay distinct although their
        // tax is zero alike.
        if (!(vat.isEmpty() || vat == QLatin1String("zw.") || vat == QLatin1String("nd.") ||
              vat == QLatin1String("np.")))
            stawka = k7::strToFloatDef(vat, 0);
        // 10.
        const unsigned int n = unsigned(std::max(0, Precyzja));
        if (checkLiczOdNetto->isChecked()) {
            // Working from net, the goods' price is taken as it stands, and tax and gross are each
            // rounded from the unrounded product. A net of 100 at 23 gives 23 tax and 123 gross.
            // The amounts written are those of a single unit.
            const double netto = T.fieldByName(QStringLiteral("NETTO"))->asFloat();
            P.fieldByName(QStringLiteral("NETTO_JEDN"))->setAsFloat(netto);
            P.fieldByName(QStringLiteral("NETTO"))->setAsFloat(netto);
            P.fieldByName(QStringLiteral("KWOTAVAT"))->setAsFloat(Zaokraglij(netto * stawka * 0.01, n));
            const double brutto = Zaokraglij(netto + netto * stawka * 0.01, n);
            P.fieldByName(QStringLiteral("BRUTTO_JEDN"))->setAsFloat(brutto);
            P.fieldByName(QStringLiteral("BRUTTO"))->setAsFloat(brutto);
        } else {
            // Working from gross, the tax contained in the price is taken out: 123 at 23 is 123 *
            // 23 / 123 = 23. Net is the rest, 100, and is not rounded by itself, so net and tax
            // always add up to the gross price.
            const double brutto = T.fieldByName(QStringLiteral("BRUTTO"))->asFloat();
            const double kwota = Zaokraglij(brutto * stawka / (stawka + 100), n);
            P.fieldByName(QStringLiteral("BRUTTO_JEDN"))->setAsFloat(brutto);
            P.fieldByName(QStringLiteral("BRUTTO"))->setAsFloat(brutto);
            P.fieldByName(QStringLiteral("KWOTAVAT"))->setAsFloat(kwota);
            P.fieldByName(QStringLiteral("NETTO_JEDN"))->setAsFloat(brutto - kwota);
            P.fieldByName(QStringLiteral("NETTO"))->setAsFloat(brutto - kwota);
        }
        // 11.
        // Only the discount of the contractor on the document counts, not of one
        // chosen before it.
        k7::db::Table& K = *Engine->Kontrahenci;
        const bool swoj = K.isActive() && !K.isEmpty() &&
                          K.fieldByName(QStringLiteral("IDENT"))
                                  ->asString()
                                  .compare(CB_Kontrahenci->currentText(), Qt::CaseInsensitive) == 0;
        const QString r = swoj ? K.fieldByName(QStringLiteral("RABAT"))->asString() : QString();
        // Kept in the member as well as in the line, because btnDodajPozClick gives the same
        // discount to a line added without goods. An empty or unreadable discount counts as 0.
        rabat = !r.isEmpty() && TekstNaCalkowita(r) != 0 ? TekstNaCalkowita(r) : 0;
        P.fieldByName(QStringLiteral("RABATPR"))->setAsInteger(rabat);
        // 12.
        P.post();
        // The row must be posted before this point, since both passes work on the table. The
        // discount changes line amounts, so it comes before the totals, and the payment is settled
        // last, from the new total.
        PrzeliczRabat();
        Wylicz();
        // 13.
        ZaplaconoWCalosci();
    } catch (const std::exception& e) {
        ObslugaWyjatku(this, QStringLiteral("btnDodajTowarClick()"), e, true);
    }
}

void TForm_MainFaktury::btnDodajPozClick(QObject*)
{
    try {
        k7::db::Table& P = *Engine->pozycje;
        // A pending line is posted first, so that it is part of the count and keeps its values
        // when the cursor moves on to the new row.
        if (Edytowany(&P))
            P.post();
        const int linii = P.recordCount();
        MiejsceNowejPozycji(P);
        P.fieldByName(QStringLiteral("LP"))->setAsInteger(linii + 1);
        P.fieldByName(QStringLiteral("NAZWA"))->setAsString(QString());
        P.fieldByName(QStringLiteral("PKWIU"))->setAsString(QString());
        P.fieldByName(QStringLiteral("RABATPR"))->setAsInteger(rabat);
        // The new line is left unposted for the user to fill in. Confirming it, leaving the column
        // or a run of Wylicz posts it later.
        if (chbVat->isChecked())
            P.fieldByName(QStringLiteral("VAT"))->setAsString(cbVat->currentText());
    } catch (const std::exception& e) {
        ObslugaWyjatku(this, QStringLiteral("btnDodajPozClick()"), e, true);
    }
}

void TForm_MainFaktury::btnUsunPozClick(QObject*)
{
    try {
        k7::db::Table& P = *Engine->pozycje;
        // A line just added to an empty document is not yet a stored row, so emptiness alone does
        // not mean there is nothing to remove.
        if (P.isEmpty() && P.state() != DataSetState::Insert)
            return;
        if (k7::messageBox(QStringLiteral("Pytanie"), QStringLiteral("Czy na pewno usunąć wybraną pozycję?"),
                           k7::MessageIcon::Question,
                           k7::MessageButton::Yes | k7::MessageButton::No) != k7::MessageButton::Yes)
            return;
        const int lp = P.fieldByName(QStringLiteral("LP"))->asInteger();
        if (lp >= 1 && lp <= lista_pomocnicza->size())
            lista_pomocnicza->removeAt(lp - 1);
        P.remove();
        // Also after the last line: the totals then show an empty document, not
        // that line's amounts.
        Wylicz();
    } catch (const std::exception& e) {
        ObslugaWyjatku(this, QStringLiteral("btnUsunClick()"), e, true);
    }
}

void TForm_MainFaktury::btnPotwierdzPozClick(QObject* Sender)
{
    try {
        // The shared way to confirm a line, used by the button, the grid's keys and exits and the
        // contractor's handler. It posts the row, works out the due date again, applies the
        // discounts and then builds the totals.
        if (Edytowany(Engine->pozycje))
            Engine->pozycje->post();
        CB_TerminPlChange(Sender);
        // A false result means the discount pass did not go through, as after an error it has
        // already reported; the totals then stay as they were.
        if (PrzeliczRabat()) {
            // The discount pass has numbered the lines and posted each through the line arithmetic.
            m_pozycjePonumerowane = true;
            Wylicz();
            m_pozycjePonumerowane = false;
        }
    } catch (const std::exception& e) {
        // The flag must not survive a failure. Left on, it would tell later runs of Wylicz that
        // the lines are already numbered.
        m_pozycjePonumerowane = false;
        ObslugaWyjatku(this, QStringLiteral("btnPotwierdzPozClick()"), e, false);
    }
}

void TForm_MainFaktury::ZaplaconoWCalosci()
{
    // Only the payment forms that count as paid on the spot settle the document by themselves. An
    // advance invoice is left out, whatever its form of payment.
    if (!FormaZaplacona(CB_FormaPl->currentText()) ||
        CB_Rodzaj_Tmp->currentText() == QLatin1String(RodzajZaliczkowa))
        return;
    // What is left joins what is paid: the whole amount is paid, whether or not
    // the totals had already counted it as paid.
    do_zaplaty += pozostalo;
    // With 23 paid and 100 left, the paid amount has just become 123, so nothing may remain. The
    // amounts are set directly because writing to the boxes in code runs no handler.
    pozostalo = 0;
    ED_Wplacono->setText(Kwota2(do_zaplaty));
    ED_Pozostalo->setText(Kwota2(0));
}

void TForm_MainFaktury::DBGrid_PozycjeKeyDown(QObject*, int& Key)
{
    try {
        k7::db::Table& P = *Engine->pozycje;
        ED_Wplacono->clear();
        ED_WplaconoChange(ED_Wplacono);
        switch (Key) {
        case 13:
            if (DBGrid_Pozycje->editorOpen()) {
                // The cell editor hands its value over first; the line is confirmed
                // right after.
                QTimer::singleShot(0, this, [this] {
                    // A zero timer runs once control is back in the event loop, by which time the
                    // cell editor has closed. Passing the window as context drops the call if the
                    // window is destroyed first.
                    btnPotwierdzPozClick(DBGrid_Pozycje);
                    // Repeated here because the early return skips the same call at the end of the
                    // handler, and because it has to follow the confirmation, which only happens
                    // now.
                    ZaplaconoWCalosci();
                });
                return;
            }
            // With no cell editor open the key works as a switch: it confirms a pending line, or
            // opens the current one for editing. An empty grid does nothing.
            if (Edytowany(&P))
                btnPotwierdzPozClick(DBGrid_Pozycje);
            else if (!P.isEmpty())
                P.edit();
            Key = 0;
            break;
        case 27:
            // An open cell editor gets the key first, with its value unchanged. The whole line is
            // cancelled only when the key comes with no editor open.
            if (DBGrid_Pozycje->editorOpen())
                return;
            // The cancel must come before Wylicz, which posts any pending row it finds; the other
            // way round the abandoned values would be stored.
            P.cancel();
            Wylicz();
            Key = 0;
            break;
        case 45:
            btnDodajPozClick(DBGrid_Pozycje);
            Key = 0;
            break;
        case 46:
            // Inside an open cell editor the key belongs to the text, so it removes a line only
            // when no cell is being edited.
            if (!DBGrid_Pozycje->editorOpen()) {
                btnUsunPozClick(DBGrid_Pozycje);
                Key = 0;
            }
            break;
        default:
            break;
        }
        ZaplaconoWCalosci();
    } catch (const std::exception& e) {
        ObslugaWyjatku(this, QStringLiteral("DBGrid_PozycjeKeyDown()"), e, true);
    }
}

void TForm_MainFaktury::DBGrid_PozycjeExit(QObject* Sender)
{
    try {
        btnPotwierdzPozClick(Sender);
    } catch (...) {
    }
}

void TForm_MainFaktury::DBGrid_PozycjeColExit(QObject* Sender)
{
    // Moving between columns of an unchanged line does no work; only a pending one is posted and
    // added up. The engine is tested because the grid can report a column change while there is no
    // data module.
    if (Engine && Edytowany(Engine->pozycje))
        btnPotwierdzPozClick(Sender);
}

void TForm_MainFaktury::DBGrid_PozycjeMouseDown(QObject* Sender, const QPoint& punkt)
{
    // The grid's coordinates taken as the window's: a point where the window has
    // no child confirms the line.
    if (!childAt(punkt))
        btnPotwierdzPozClick(Sender);
}

void TForm_MainFaktury::PopupMenu1Click(QAction* Sender)
{
    // The position of the item in the menu is the row in KolumnyPozycji, and an action not found
    // gives -1. The column is then looked up by field name, so the order of the grid's columns
    // does not matter here.
    const int i = int(Popup_Pozycje->actions().indexOf(Sender));
    if (i < 0 || i >= int(std::size(KolumnyPozycji)))
        return;
    // A checkable item has already toggled its mark when it is triggered.
    if (!Sender->isCheckable())
        Sender->setChecked(!Sender->isChecked());
    const int kolumna = DBGrid_Pozycje->columnOfField(QLatin1String(KolumnyPozycji[i].pole));
    if (kolumna < 0)
        return;
    DBGrid_Pozycje->setColumnVisible(kolumna, Sender->isChecked());
    // A column is held to half the grid when it is shown or hidden, so one wide column cannot
    // crowd out the rest: in a grid 800 wide, a column of 500 is cut to 400.
    const int polowa = DBGrid_Pozycje->width() / 2;
    if (DBGrid_Pozycje->columnWidth(kolumna) > polowa)
        DBGrid_Pozycje->setColumnWidth(kolumna, polowa);
}

bool TForm_MainFaktury::PrzeliczRabat()
{
    const QString format = FormatKwoty(k7::formats().currencyDecimals);
    // The formats are set on every pass because the number of currency decimals is a program-wide
    // setting that can change while the lines are open.
    for (const char* pole : {"NETTO", "BRUTTO", "BRUTTO_JEDN", "NETTO_JEDN", "KWOTAVAT"})
        Engine->pozycje->fieldByName(QLatin1String(pole))->setDisplayFormat(format);
    try {
        k7::db::Table& P = *Engine->pozycje;
        if (Engine->Kontrahenci->isActive())
            Engine->Kontrahenci->locate(QStringLiteral("IDENT"), CB_Kontrahenci->currentText(),
                                        LocateOption::CaseInsensitive);
        // The pass over the lines moves the cursor, so the row is remembered and restored, and the
        // user stays on the line being worked on. An empty table has no row to go back to, hence
        // the test for a positive number.
        const int wiersz = P.recNo();
        const bool wynik = PrzeliczRabatPozycji(P, checkLiczOdNetto->isChecked(), Precyzja);
        if (wiersz > 0)
            P.setRecNo(wiersz);
        return wynik;
    } catch (const std::exception& e) {
        ObslugaWyjatku(this, QStringLiteral("PrzeliczRabat()"), e, true);
        // The error has already been reported; false keeps btnPotwierdzPozClick from adding up
        // lines that were only partly recalculated.
        return false;
    }
}

// ================================================================= totals

void TForm_MainFaktury::Wylicz()
{
    // Without a data module there is nothing to add up; a damaged scratch table is reported below.
    if (!Engine)
        return;
    const QString format = FormatKwoty(k7::formats().currencyDecimals);
    try {
        for (const char* pole : {"NETTO", "KWOTAVAT", "BRUTTO"})
            Engine->stawkiVAT->fieldByName(QLatin1String(pole))->setDisplayFormat(format);
        k7::db::Table& P = *Engine->pozycje;
        // Before the after-connect start has opened the lines (settings being
        // loaded) there is nothing to add up.
        if (!P.isActive())
            return;
        // A line still being edited is posted, so its values enter the sums. Whoever wants to drop
        // such a line must cancel it before calling this.
        if (Edytowany(&P))
            P.post();
        // WyliczStawki walks the whole table, so the current line is remembered here and restored
        // at the end.
        const int wiersz = P.recNo();
        ParametryWyliczenia par;
        par.liczOdNetto = checkLiczOdNetto->isChecked();
        // Both combos are passed on, since the kind set internally and the one shown are separate
        // controls and can differ for a moment while one is being brought into line with the
        // other.
        par.rodzaj = CB_Rodzaj->currentText();
        par.rodzajWidoczny = CB_Rodzaj_Tmp->currentText();
        par.formaPl = CB_FormaPl->currentText();
        par.precyzja = Precyzja;
        par.ponumerowane = m_pozycjePonumerowane;
        double kurs = 0;
        // The rate is tried without an exception first, so that a bad text does not stop the
        // document's own sums from being worked out and shown.
        const bool kursJest = k7::tryStrToFloat(ED_Kurs->text(), kurs);
        if (kursJest)
            par.kurs = kurs;
        // This does the actual adding up: it goes through the lines, fills stawkiVAT with the sums
        // per rate and returns the totals. The rest of the method carries them into the window.
        const SumyDokumentu s = WyliczStawki(P, *Engine->stawkiVAT, par);
        suma_netto = s.netto;
        suma_vat = s.vat;
        suma_brutto = s.brutto;
        // The fund amount and the paid amount are optional results. When one is not given, the
        // window keeps the value it already had instead of falling to zero.
        if (s.kwotaFunduszu)
            kwota_funduszu = *s.kwotaFunduszu;
        if (s.doZaplaty)
            do_zaplaty = *s.doZaplaty;
        ED_Wplacono->setText(k7::floatToStr(do_zaplaty));
        ED_Netto->setText(Kwota2(suma_netto));
        ED_VAT->setText(Kwota2(suma_vat));
        ED_Brutto->setText(Kwota2(suma_brutto));
        // A document without lines has no amount to write out.
        ED_Slownie->setText(P.isEmpty() ? QString() : KwotaSlownie(Kwota2(suma_brutto), false));
        // The handler reads the paid amount back from the box just filled and works out the
        // remainder from suma_brutto, so the box and the new total must both be in place before
        // the call.
        ED_WplaconoChange(ED_Wplacono);
        // A rate that is no number is reported once the totals are shown; the home-currency columns stay
        // empty.
        if (!kursJest)
            k7::strToFloat(ED_Kurs->text());
        if (wiersz > 0)
            P.setRecNo(wiersz);
    } catch (const std::exception& e) {
        ObslugaWyjatku(this, QStringLiteral("Wylicz()"), e, true);
    }
}

// ================================================================= pick lists

void TForm_MainFaktury::WczytajSprzedawcow(QComboBox* lista)
{
    // Without a connection the list is left as it is, not emptied, so the current choice survives.
    if (!Engine || !Engine->DB->isConnected())
        return;
    try {
        // The name is saved before the clearing, because lista may be this very combo. It serves
        // to put the Sprzedawcy table back on its row; the list itself is left without a choice,
        // and the caller sets one.
        const QString poprzedni = CB_Sprzedawcy->currentText();
        lista->clear();
        lista->setEditText(QString());
        k7::db::Query& Q = *Engine->Q_Sprzedawcy;
        Q.close();
        Q.setSql(QStringLiteral("SELECT * FROM SPRZEDAWCY ORDER BY lower(IDENT)"));
        Q.open();
        for (Q.first(); !Q.eof(); Q.next())
            lista->addItem(Q.fieldByName(QStringLiteral("IDENT"))->asString());
        // A QComboBox selects the first item added to an empty list by itself, so the selection is
        // taken back here.
        lista->setCurrentIndex(-1);
        lista->setEditText(QString());
        Engine->Sprzedawcy->locate(QStringLiteral("IDENT"), poprzedni);
    } catch (const std::exception& e) {
        ObslugaWyjatku(this, QStringLiteral("WczytajSprzedawcow()"), e, true);
    }
}

namespace {

void WypelnijGrupami(QComboBox* lista, k7::db::Table& grupy)
{
    // Clearing the list loses the choice, so the text is kept and put back at the end. If the
    // group has since been deleted, an editable combo still shows its name, and a fixed list shows
    // no choice.
    const QString tekst = lista->currentText();
    lista->clear();
    lista->addItem(Wszyscy);
    grupy.refresh();
    for (grupy.first(); !grupy.eof(); grupy.next())
        lista->addItem(grupy.fieldByName(QStringLiteral("IDENT"))->asString());
    WybierzTekst(lista, tekst);
}

void WypelnijZapytaniem(QComboBox* lista, k7::db::Query& Q)
{
    // The caller must have closed the query and set its SQL and parameters. Only the first column
    // is shown, so with SELECT * the first column of the table has to be the name to offer.
    lista->clear();
    Q.open();
    for (Q.first(); !Q.eof(); Q.next())
        lista->addItem(Q.field(0)->asString());
    // The list keeps its items sorted.
    lista->model()->sort(0);
    lista->setCurrentIndex(-1);
    lista->setEditText(QString());
}

} // namespace

void TForm_MainFaktury::WczytajGrupyKontrahentow(QComboBox* lista)
{
    if (Engine && Engine->DB->isConnected())
        WypelnijGrupami(lista, *Engine->GrupyK);
}

void TForm_MainFaktury::WczytajGrupyTowarow(QComboBox* lista)
{
    if (Engine && Engine->DB->isConnected())
        WypelnijGrupami(lista, *Engine->GrupyT);
}

void TForm_MainFaktury::WczytajZdarzenia(QComboBox* lista)
{
    if (!Engine || !Engine->DB->isConnected())
        return;
    // The chosen event is kept across the reload in the same way as for the group lists; the table
    // is refreshed first, so events added in the meantime appear.
    const QString tekst = lista->currentText();
    lista->clear();
    k7::db::Table& Z = *Engine->Zdarzenia;
    Z.refresh();
    for (Z.first(); !Z.eof(); Z.next())
        lista->addItem(Z.fieldByName(QStringLiteral("IDENT"))->asString());
    WybierzTekst(lista, tekst);
}

void TForm_MainFaktury::WczytajKontrahentow(QComboBox* lista)
{
    if (!Engine || !Engine->DB->isConnected())
        return;
    k7::db::Query& Q = *Engine->Q_Grupy_Kontr;
    Q.close();
    const QString grupa = CB_Grupy_K->currentText();
    // An empty group text means the same as the entry for all. In both queries USUNIETY<>1 hides
    // the deleted contractors, and by SQL's rules it also passes over rows where that column is
    // null.
    if (grupa.isEmpty() || grupa == Wszyscy) {
        Q.setSql(QStringLiteral("SELECT * FROM KONTRAHENCI WHERE USUNIETY<>1 ORDER BY IDENT"));
    } else {
        // The group is a value, not SQL; and only contractors that are not hidden
        // are offered.
        Q.setSql(
            QStringLiteral("SELECT DISTINCT GRUPY_KONTR.ID_KONTRAHENTA FROM GRUPY_KONTR JOIN KONTRAHENCI ON "
                           "KONTRAHENCI.IDENT = GRUPY_KONTR.ID_KONTRAHENTA WHERE GRUPY_KONTR.ID_GRUPY = "
                           ":GRUPA AND KONTRAHENCI.USUNIETY<>1 ORDER BY GRUPY_KONTR.ID_KONTRAHENTA"));
        Q.paramByName(QStringLiteral("GRUPA"))->setAsString(grupa);
    }
    WypelnijZapytaniem(lista, Q);
}

void TForm_MainFaktury::WczytajTowary(QComboBox* lista)
{
    if (!Engine || !Engine->DB->isConnected())
        return;
    k7::db::Query& Q = *Engine->Q_Grupy_Towary;
    Q.close();
    const QString grupa = CB_Grupy_T->currentText();
    if (grupa.isEmpty() || grupa == Wszyscy) {
        // No order is asked for, because WypelnijZapytaniem sorts the finished list. In the
        // grouped query the join leaves out entries whose goods are no longer in TOWARY.
        Q.setSql(QStringLiteral("SELECT * FROM TOWARY"));
    } else {
        Q.setSql(
            QStringLiteral("SELECT DISTINCT GRUPY_TOWARY.ID_TOWARU FROM GRUPY_TOWARY JOIN TOWARY ON "
                           "TOWARY.IDENT = GRUPY_TOWARY.ID_TOWARU WHERE GRUPY_TOWARY.ID_GRUPY = :GRUPA"));
        Q.paramByName(QStringLiteral("GRUPA"))->setAsString(grupa);
    }
    WypelnijZapytaniem(lista, Q);
}

// ================================================================= seller,
// contractor, goods

void TForm_MainFaktury::CB_SprzedawcyChange(QObject*)
{
    // For a purchase invoice UstawEtykietyRodzaju relabels this combo as the contractor. Its text
    // is then not a seller, so it is neither remembered as the default one nor used to pick a
    // numbering series.
    try {
        // 1.
        if (CB_Rodzaj_Tmp->currentText() == QLatin1String(RodzajZakupowa))
            return;
        // 2.-3.
        domyslny_sprzedawca = CB_Sprzedawcy->currentText();
        k7::db::Table& S = *Engine->Sprzedawcy;
        S.locate(QStringLiteral("IDENT"), domyslny_sprzedawca, LocateOption::PartialKey);
        // 4.-5.
        ED_MiejscWyst->setText(checkMiejscAlt->isChecked()
                                   ? MiejsceWyst->text()
                                   : S.fieldByName(QStringLiteral("MIEJSCOWOSC"))->asString());
        ED_ImieNazwS->setText(S.fieldByName(QStringLiteral("NAZWISKO"))->asString());
        CB_Sprzedawcy->setToolTip(S.fieldByName(QStringLiteral("FIRMA"))->asString());
        // 6.
        Engine->Numeracje->locate(QStringLiteral("ID_NUMERACJI"),
                                  S.fieldByName(QStringLiteral("ID_NUMERACJI"))->value());
        // Each seller has its own series, found just before, so both the number shown and the
        // current counter move to it. A proforma goes through its own handler afterwards, which
        // replaces the number by one for that case.
        PokazNumer(OperacjaNumeru::WyborSprzedawcy, true);
        if (checkProforma->isChecked())
            checkProformaClick(CB_Sprzedawcy);
    } catch (const std::exception& e) {
        ObslugaWyjatku(this, QStringLiteral("CB_SprzedawcyChange()"), e, true);
    }
}

void TForm_MainFaktury::CB_Grupy_KChange(QObject*)
{
    try {
        k7::db::Table& G = *Engine->GrupyK;
        if (G.locate(QStringLiteral("IDENT"), CB_Grupy_K->currentText(), LocateOption::PartialKey))
            CB_Grupy_K->setToolTip(G.fieldByName(QStringLiteral("OPIS"))->asString());
        // The contractors are loaded again whether or not the group was found, since the entry for
        // all groups has no row in the table.
        WczytajKontrahentow(CB_Kontrahenci);
    } catch (const std::exception& e) {
        ObslugaWyjatku(this, QStringLiteral("CB_GrupaChange()"), e, true);
    }
}

void TForm_MainFaktury::CB_Grupy_TChange(QObject*)
{
    try {
        k7::db::Table& G = *Engine->GrupyT;
        if (G.locate(QStringLiteral("IDENT"), CB_Grupy_T->currentText(), LocateOption::PartialKey))
            CB_Grupy_T->setToolTip(G.fieldByName(QStringLiteral("OPIS"))->asString());
        WczytajTowary(CB_Towary);
    } catch (const std::exception& e) {
        ObslugaWyjatku(this, QStringLiteral("CB_Grupy_TChange()"), e, true);
    }
}

void TForm_MainFaktury::CB_KontrahenciChange(QObject*)
{
    try {
        // 1.
        if (CB_Rodzaj_Tmp->currentText() == QLatin1String(RodzajZakupowa)) {
            try {
                // For a purchase invoice this combo holds the seller, so no contractor defaults
                // are applied. Only the number is tried, and a failure leaves the one shown.
                PokazNumer(OperacjaNumeru::WyborKontrahenta, true);
            } catch (...) {
            }
            return;
        }
        // 2.
        k7::db::Table& K = *Engine->Kontrahenci;
        // This also runs on typing. An unfinished name matches no row, and the document then stays
        // untouched until the whole name is there; upper and lower case do not matter.
        if (!K.locate(QStringLiteral("IDENT"), CB_Kontrahenci->currentText(), LocateOption::CaseInsensitive))
            return;
        // 3.
        ED_ImieNazwK->setText(K.fieldByName(QStringLiteral("NAZWISKO"))->asString());
        CB_Kontrahenci->setToolTip(K.fieldByName(QStringLiteral("FIRMA"))->asString());
        if (checkUwagiKontr->isChecked())
            ED_Uwagi->setText(K.fieldByName(QStringLiteral("UWAGI"))->asString());
        // 4. A failure here skips the remaining defaults.
        try {
            const QString forma = K.fieldByName(QStringLiteral("FORMA"))->asString();
            if (!forma.isEmpty()) {
                // Each default applies only when the contractor has one; an empty field leaves the
                // document's own choice. As setting a combo in code is silent, the matching
                // handler is called right after each.
                CB_FormaPl->setCurrentIndex(CB_FormaPl->findText(forma));
                CB_FormaPlChange(CB_FormaPl);
            }
            const QString termin = K.fieldByName(QStringLiteral("TERMIN"))->asString();
            if (!termin.isEmpty()) {
                // The term is free text that need not be on the list, so it is shown as typed when
                // no item matches.
                WybierzTekst(CB_TerminPl, termin);
                CB_TerminPlChange(CB_TerminPl);
            }
            const QString rodzaj = K.fieldByName(QStringLiteral("RODZAJ"))->asString();
            if (!rodzaj.isEmpty()) {
                CB_Rodzaj_Tmp->setCurrentIndex(CB_Rodzaj_Tmp->findText(rodzaj));
                // This is more than a relabelling: it can change the number, and for an advance
                // invoice it opens the dialog that picks an earlier invoice, just as if the user
                // had chosen the kind.
                CB_Rodzaj_TmpChange(CB_Rodzaj_Tmp);
            }
            const QString waluta = K.fieldByName(QStringLiteral("WALUTA"))->asString();
            if (!waluta.isEmpty()) {
                CB_Waluta->setCurrentIndex(CB_Waluta->findText(waluta));
                CB_WalutaChange(CB_Waluta);
            }
        } catch (...) {
        }
        // 5.
        const QString r = K.fieldByName(QStringLiteral("RABAT"))->asString();
        rabat = !r.isEmpty() && TekstNaCalkowita(r) != 0 ? TekstNaCalkowita(r) : 0;
        // 6.
        k7::db::Table& P = *Engine->pozycje;
        if (!P.isActive())
            P.open();
        if (Edytowany(&P))
            P.post();
        // The contractor's discount replaces the one on every line, including discounts set by
        // hand on single lines, and becomes 0 when the contractor has none. The confirmation that
        // follows turns the new percentages into amounts.
        for (P.first(); !P.eof(); P.next()) {
            P.edit();
            P.fieldByName(QStringLiteral("RABATPR"))->setAsInteger(rabat);
            P.post();
        }
        // 7.
        btnPotwierdzPozClick(CB_Kontrahenci);
    } catch (const std::exception& e) {
        ObslugaWyjatku(this, QStringLiteral("CB_KontrahenciChange()"), e, true);
    }
}

void TForm_MainFaktury::CB_TowaryChange(QObject*)
{
    k7::db::Table& T = *Engine->Towary;
    // A partial match is enough for the tooltip while the user is still typing. Adding the goods
    // is stricter: btnDodajTowarClick asks for the full name.
    if (!T.locate(QStringLiteral("IDENT"), CB_Towary->currentText(), LocateOption::PartialKey))
        return;
    CB_Towary->setToolTip(T.fieldByName(QStringLiteral("NAZWA"))->asString() + QStringLiteral("   ") +
                          k7::floatToStrF(T.fieldByName(QStringLiteral("BRUTTO"))->asFloat(),
                                          k7::FloatFormat::Fixed, 15, PrecyzjaWyswietlania));
}

void TForm_MainFaktury::SpeedButton4Click(QObject*)
{
    if (Engine->Sprzedawcy->locate(QStringLiteral("IDENT"), CB_Sprzedawcy->currentText()))
        pnEdytujSprzedawceClick(SpeedButton4);
}

void TForm_MainFaktury::SpeedButton3Click(QObject*)
{
    if (Engine->Kontrahenci->locate(QStringLiteral("IDENT"), CB_Kontrahenci->currentText()))
        pnEdytujKontrahentaClick(SpeedButton3);
}

void TForm_MainFaktury::SpeedButton2Click(QObject*)
{
    // L_Towary is a data set of its own, apart from Towary, and may not be open yet. It is moved
    // to the chosen goods before the edit command runs; a name that matches nothing opens no
    // editor.
    if (!Engine->L_Towary->isActive())
        Engine->L_Towary->open();
    if (Engine->L_Towary->locate(QStringLiteral("IDENT"), CB_Towary->currentText()))
        pnEdytujTowaryClick(SpeedButton2);
}

void TForm_MainFaktury::btnNIPClick(QObject*)
{
    pnSzukajKontrahentaClick(btnNIP);
}

void TForm_MainFaktury::SpeedButton47Click(QObject*)
{
    pnSzukajTowaryClick(SpeedButton47);
}

// ================================================================= kind and
// series

void TForm_MainFaktury::CB_Rodzaj_TmpChange(QObject* Sender)
{
    UstawEtykietyRodzaju();
    // The kind the user sees is carried over to CB_Rodzaj by text, since the rest of the window
    // and the stored setting work with that combo. The change is silent, so its handler is called
    // next.
    CB_Rodzaj->setCurrentIndex(CB_Rodzaj->findText(CB_Rodzaj_Tmp->currentText()));
    CB_RodzajChange(Sender);
}

void TForm_MainFaktury::CB_RodzajChange(QObject*)
{
    // 1.
    if (!Polaczony())
        return;
    // 2.
    const QString rodzaj = CB_Rodzaj->currentText();
    // This covers the other direction, when CB_Rodzaj was the one changed. Coming from
    // CB_Rodzaj_TmpChange the two already agree and nothing happens.
    if (rodzaj != CB_Rodzaj_Tmp->currentText())
        CB_Rodzaj_Tmp->setCurrentIndex(CB_Rodzaj_Tmp->findText(rodzaj));
    // 3.
    if (checkProforma->isChecked())
        return;
    // 4.
    if (rodzaj == QLatin1String(RodzajZaliczkowa)) {
        // A new chain, a further advance or the final settlement: the dialog copies
        // a chosen invoice in.
        try {
            // Created on first use and kept for later ones; the window owns it as its parent.
            if (!frDlgWbrFktZaliczkowa)
                frDlgWbrFktZaliczkowa = new TfrDlgWbrFktZaliczkowa(this);
            frDlgWbrFktZaliczkowa->exec();
        } catch (...) {
        }
        // The series is looked up only after the dialog has closed, because the invoice copied in
        // may have changed the seller. An error in the dialog does not stop the numbering.
        try {
            if (!Engine->Sprzedawcy->isActive())
                Engine->Sprzedawcy->open();
            UstawNumeracje(true);
        } catch (const std::exception& e) {
            ObslugaWyjatku(this, QStringLiteral("CB_RodzajChange()"), e, true);
        }
        PokazNumer(OperacjaNumeru::WyborRodzaju, false);
    } else if (rodzaj != QLatin1String("faktura exportowa")) {
        // The export kind is left out because such an invoice gets its number in its own editor,
        // from the export counter.
        PokazNumer(OperacjaNumeru::WyborRodzaju, false);
    }
    if (rodzaj != QLatin1String(RodzajZaliczkowa))
        ED_Wplacono2->setVisible(false);
    // 5.-6.
    try {
        if (rodzaj == QLatin1String(RodzajZaliczkowa))
            checkWplacono->setChecked(true);
        else
            checkWplacono->setChecked(
                k7::IniFile(PlikUstawien())
                    .readBool(QStringLiteral("ADMIN"), QStringLiteral("checkWplacono"), false));
        // btnNowaClick reads this position back, so the next new document starts with the kind
        // chosen last. If the settings file cannot be written, only that memory is lost.
        k7::IniFile(PlikUstawien())
            .writeInteger(QStringLiteral("MainForm"), QStringLiteral("CB_Rodzaj"), CB_Rodzaj->currentIndex());
    } catch (...) {
    }
}

void TForm_MainFaktury::checkProformaClick(QObject*)
{
    // 1.
    k7::db::Table& F = *Engine->Faktury_proforma;
    if (!F.isActive())
        F.open();
    // When the number shown belongs to a stored proforma, the document takes over that proforma's
    // kind. RODZAJ holds a position in CB_Rodzaj, so reordering that list would change the meaning
    // of stored rows.
    if (F.locate(QStringLiteral("NR_F_PROFORMA"), ED_NrFaktury->text())) {
        const int r = F.fieldByName(QStringLiteral("RODZAJ"))->asInteger();
        CB_Rodzaj->setCurrentIndex(r);
        CB_Rodzaj_Tmp->setCurrentIndex(CB_Rodzaj_Tmp->findText(CB_Rodzaj->currentText()));
        flaga_wydruku = false;
    }
    // 2.
    UstawNumeracje(false);
    // 3.
    PokazNumer(checkProforma->isChecked() ? OperacjaNumeru::ProformaZaznaczona
                                          : OperacjaNumeru::ProformaOdznaczona,
               false);
}

void TForm_MainFaktury::UstawEtykietyRodzaju()
{
    // A purchase turns the roles round: the combo normally used for the seller is labelled as the
    // contractor and the other way about. The controls keep their names, which is why several
    // handlers test for this kind first.
    const bool zakup = CB_Rodzaj_Tmp->currentText() == QLatin1String(RodzajZakupowa);
    lblSprzedawcy->setText(zakup ? QStringLiteral("Kontrahent") : QStringLiteral("Sprzedawca"));
    lblKontrahenci->setText(zakup ? QStringLiteral("Sprzedawca") : QStringLiteral("Kontrahent"));
    lblZamowienie->setText(zakup ? QStringLiteral("Numer dokumentu") : QStringLiteral("Zamówienie"));
    // Preview and printing are switched off for a purchase invoice and come back with the next
    // kind that is not one.
    for (QToolButton* b : {btnPodglad, btnDrukujSmall, sbtnDrukujPDF})
        b->setEnabled(!zakup);
    // The event and the column are set again on each call, so a choice made by hand is replaced
    // when the kind changes. A default that is not on the list leaves the combo without a
    // selection.
    Zdarzenie->setCurrentIndex(
        Zdarzenie->findText(zakup ? DomyslneZdarzenieZakup : DomyslneZdarzenieSprzedaz));
    Kolumna->setCurrentIndex(Kolumna->findText(zakup ? QStringLiteral("14") : QStringLiteral("07")));
}

// ================================================================= dates,
// payment, currency

void TForm_MainFaktury::CB_TerminPlChange(QObject*)
{
    // The due date is locked first and opened only for a term that lets the user pick the day.
    // Every other outcome, an unreadable text included, leaves it locked.
    DateTimePicker2->setEnabled(false);
    // Both today and the issue date go in, as some terms may count from one and some from the
    // other; the result says what to do with the field, not only a date.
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
        // The error object is built only to be reported, not thrown: the due date keeps its last
        // value, and callers such as btnPotwierdzPozClick carry on.
        ObslugaWyjatku(
            this, QStringLiteral("CB_TerminPlChange()"),
            k7::EConvertError(
                QStringLiteral("'%1' is not a valid integer value").arg(CB_TerminPl->currentText())),
            false);
        break;
    }
}

void TForm_MainFaktury::DateTimePicker1Change(QObject*)
{
    // While flaga_wydruku is set, a new issue date changes neither the number nor the date in
    // DateTimePicker3. Starting a new document clears the flag.
    if (flaga_wydruku)
        return;
    try {
        DateTimePicker3->setDate(DateTimePicker1->date());
        // The number's format can include the date, so the text is built again from the same
        // counter. A proforma repeats this through its own handler, except for a purchase invoice.
        PokazNumer(OperacjaNumeru::ZmianaDatyWystawienia, true);
        if (checkProforma->isChecked() && CB_Rodzaj_Tmp->currentText() != QLatin1String(RodzajZakupowa))
            checkProformaClick(DateTimePicker1);
    } catch (const std::exception& e) {
        ObslugaWyjatku(this, QStringLiteral("DateTimePicker1Change()"), e, false);
    }
}

void TForm_MainFaktury::ED_WplaconoChange(QObject*)
{
    // Typed amounts are read with either decimal separator: "12.50" is twelve and
    // a half.
    do_zaplaty = KwotaZTekstu(ED_Wplacono->text());
    suma_zaliczek = KwotaZTekstu(ED_Wplacono2->text());
    // The remainder depends on the gross total as well as on the two boxes, so suma_brutto must be
    // up to date when this is called from code.
    pozostalo = Pozostalo(suma_brutto, do_zaplaty, suma_zaliczek);
    ED_Pozostalo->setText(Kwota2(pozostalo));
}

void TForm_MainFaktury::CB_FormaPlChange(QObject*)
{
    // The form of payment is one of the inputs of WyliczStawki, which may return a different paid
    // amount for it, so the totals are worked out again.
    Wylicz();
    if (CB_FormaPl->currentText() == QStringLiteral("gotówką"))
        CB_TerminPl->setCurrentIndex(0);
}

void TForm_MainFaktury::checkWplaconoClick(QObject*)
{
    try {
        k7::IniFile(PlikUstawien())
            .writeBool(QStringLiteral("ADMIN"), QStringLiteral("checkWplacono"), checkWplacono->isChecked());
    } catch (...) {
    }
}

void TForm_MainFaktury::CB_WalutaChange(QObject*)
{
    // 1. (A code typed in that is not on the list selects no record: nothing
    // changes then.)
    const int i = CB_Waluta->currentIndex();
    // kursy_walut runs parallel to the items of the combo, so the list position is also the index
    // of the rate. WczytajWaluty fills both in one loop, and an item added to one alone would pair
    // currencies with the wrong rates.
    if (kursy_walut.empty() || i < 0 || i >= int(kursy_walut.size()))
        return;
    // 2.
    const _kurs_waluty& k = kursy_walut[size_t(i)];
    przelicznik = k.przelicznik;
    // The rate must be in its box before Wylicz runs below, because the totals read it from there
    // and not from the record.
    ED_Kurs->setText(TekstKursu(k.kurs));
    // 3. The amount in words takes its currency word from here.
    k7::formats().currencyString = k.kod == QLatin1String("PLN") ? QStringLiteral("zł") : k.kod;
    // 4.
    if (Engine && Engine->pozycje->isActive())
        Wylicz();
    // 5.
    if (Engine) {
        const QString format = FormatKwoty(k7::formats().currencyDecimals);
        for (const char* pole : {"NETTO", "NETTO_JEDN", "BRUTTO", "KWOTAVAT"})
            Engine->pozycje->fieldByName(QLatin1String(pole))->setDisplayFormat(format);
    }
}

void TForm_MainFaktury::ED_KursKeyDown(QObject* Sender, int& Key)
{
    if (Key == 13)
        ED_KursExit(Sender);
}

void TForm_MainFaktury::ED_KursExit(QObject*)
{
    try {
        // The typed rate is stored under the position of the selected currency, so it is offered
        // again at the next load. A failed write is ignored, as the rate stays in the box and the
        // current document can use it.
        ZapiszKursWaluty(PlikWalut(), CB_Waluta->currentIndex(), ED_Kurs->text());
    } catch (...) {
    }
}

void TForm_MainFaktury::checkDrukujKursClick(QObject*)
{
    DrukujKurs = checkDrukujKurs->isChecked();
}

void TForm_MainFaktury::btnKursyClick(QObject*)
{
    // The exchange-rate dialog belongs to the reference data; it reloads the list
    // through WczytajWaluty.
}

void TForm_MainFaktury::WczytajWaluty()
{
    // The constructor runs this once, after the tab is built: the editor's
    // handlers join their controls here.
    PolaczZdarzeniaEdytora();
    // With no rates file the user is told so and the present list stays as it is, so rates can
    // still be entered by hand.
    const auto tabela = WczytajPlikWalut(PlikWalut());
    if (!tabela) {
        k7::messageBox(
            QStringLiteral("Info!"),
            QStringLiteral("Brak danych o kursach walut, proszę wpisac kurs ręcznie lub pobrać z internetu"),
            k7::MessageIcon::Information, k7::MessageButton::Ok);
        return;
    }
    // The combo and kursy_walut are emptied together and refilled item by item, which keeps their
    // positions equal.
    CB_Waluta->clear();
    kursy_walut.clear();
    Label11->setText(QStringLiteral("Dane z dnia: ") + tabela->data);
    for (const _kurs_waluty& k : tabela->kursy) {
        CB_Waluta->addItem(k.kod);
        kursy_walut.push_back(k);
    }
    CB_Waluta->setCurrentIndex(0);
    // Selecting the first currency in code is silent, so the handler is called to set the rate,
    // the multiplier and the currency word from it.
    CB_WalutaChange(CB_Waluta);
}

// ================================================================= remarks and
// print buttons

void TForm_MainFaktury::PodpowiedziUwag()
{
    lbPodpowiedz->clear();
    QStringList uwagi;
    // Both registers are read in turn, and one that is closed or empty is passed over. At most 20
    // rows of each are looked at, so the list holds no more than 40 remarks.
    for (k7::db::Table* t : {Engine->Faktury, Engine->Faktury_proforma}) {
        if (!t->isActive() || t->isEmpty())
            continue;
        QString tekst;
        int n = 0;
        // Reading goes from the last row backwards, so the remarks of the latest rows come first
        // and win when ED_UwagiChange looks for a match. The limit counts rows, not remarks found:
        // empty and repeated ones use it up too.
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

void TForm_MainFaktury::ED_UwagiChange(QObject*)
{
    // Without this, deleting would be undone at once: the shortened text still matches the same
    // suggestion and would be completed again.
    if (backspace_wcisniety)
        return;
    const QString wpisane = ED_Uwagi->text();
    if (wpisane.isEmpty() || lbPodpowiedz->count() == 0)
        return;
    const QString male = wpisane.toLower();
    for (int i = 0; i < lbPodpowiedz->count(); ++i) {
        const QString pozycja = lbPodpowiedz->item(i)->text();
        // Upper and lower case do not matter, and the first entry that fits wins, so the order of
        // the list decides between similar remarks.
        if (pozycja.toLower().startsWith(male)) {
            // Only the missing part is taken from the suggestion, so what was typed keeps its own
            // case. With "prz" typed and "Przelew 14 dni" on the list, the rest is "elew 14 dni".
            // An empty rest means the remark is already complete.
            const QString reszta = pozycja.mid(wpisane.size());
            if (reszta.isEmpty())
                return;
            ED_Uwagi->setText(wpisane + reszta);
            // The added part is selected, in the example 11 characters from position 3, so the
            // next key typed replaces it and the user can simply write on. Filling the box by
            // setText does not fire textEdited, so the completion does not call itself.
            ED_Uwagi->setSelection(int(wpisane.size()), int(reszta.size()));
            return;
        }
    }
}

void TForm_MainFaktury::btnDrukujSmallClick(QObject*)
{
    // A printer must have been chosen in the settings first; an index below 0 means none is
    // selected, and nothing is then printed.
    if (ComboBox2->currentIndex() < 0) {
        k7::messageBox(QStringLiteral("Błąd!"),
                       QStringLiteral("Proszę wybrać domyślną drukarkę w panelu Administracja"),
                       k7::MessageIcon::Error, k7::MessageButton::Ok);
        return;
    }
    DrukujDokument(1);
}

void TForm_MainFaktury::sbtnDrukujPDFClick(QObject*)
{
    // The same test as for the small print button, but on the separate choice of the PDF printer.
    if (ComboBox1->currentIndex() < 0) {
        k7::messageBox(QStringLiteral("Błąd!"),
                       QStringLiteral("Proszę wybrać drukarkę PDF w panelu Adminstracja"),
                       k7::MessageIcon::Error, k7::MessageButton::Ok);
        return;
    }
    DrukujDokument(2);
}

void TForm_MainFaktury::btnFakturySzczClick(QObject*)
{
    if (!Form_Faktury_Expo)
        return;
    // The flag covers exactly the time the export editor is open: exec() is modal and returns only
    // when that window has closed, and the flag is cleared after it.
    dialog_szukania = true;
    Form_Faktury_Expo->exec();
    dialog_szukania = false;
}
