#include "reference/PokojKartotek.h"

#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/MainFaktury.h"

#include <QMenu>
#include <QSignalBlocker>
#include <initializer_list>

namespace {

// First, prior, next and last on a list of the data module (reached when pressed: the module comes later).
void nawigacja(TForm_MainFaktury& o, void*, std::initializer_list<QToolButton*> przyciski,
               k7::db::DataSet* (*lista)(TForm_MainFaktury&))
{
    TForm_MainFaktury* w = &o;
    int i = 0;
    for (QToolButton* b : przyciski) {
        const int ruch = i++;
        QObject::connect(b, &QToolButton::clicked, w, [w, lista, ruch] {
            k7::db::DataSet* ds = lista(*w);
            if (!ds || !ds->isActive())
                return;
            switch (ruch) {
            case 0:
                ds->first();
                break;
            case 1:
                ds->prior();
                break;
            case 2:
                ds->next();
                break;
            default:
                ds->last();
                break;
            }
        });
    }
}

class PokojKartotek : public TPokoj
{
public:
    void Buduj(TForm_MainFaktury& o) override
    {
        o.TabSheet3 = o.BudujSprzedawcy();
        o.TabSheet4 = o.BudujKontrahenci();
        o.TabSheet5 = o.BudujTowary();
    }

    void Polacz(TForm_MainFaktury& o) override
    {
        TForm_MainFaktury* w = &o;
        auto klik = [w](QToolButton* b, void (TForm_MainFaktury::*h)(QObject*)) {
            QObject::connect(b, &QToolButton::clicked, w, [w, b, h] { (w->*h)(b); });
        };
        // Sprzedawcy
        klik(o.pnDodajSprzedawce, &TForm_MainFaktury::pnDodajSprzedawceClick);
        klik(o.pnEdytujSprzedawce, &TForm_MainFaktury::pnEdytujSprzedawceClick);
        klik(o.btnWczytaj, &TForm_MainFaktury::btnWczytajClick);
        klik(o.btnSzukaj, &TForm_MainFaktury::btnSzukajClick);
        klik(o.btnNav06, &TForm_MainFaktury::btnNav06Click);
        klik(o.btnNav09, &TForm_MainFaktury::btnNav09Click);
        nawigacja(o, nullptr, {o.btnNav01, o.btnNav02, o.btnNav03, o.btnNav04},
                  [](TForm_MainFaktury& x) { return static_cast<k7::db::DataSet*>(x.Engine->L_Sprzedawcy); });
        // Kontrahenci
        klik(o.pnDodajKontrahenta, &TForm_MainFaktury::pnDodajKontrahentaClick);
        klik(o.pnEdytujKontrahenta, &TForm_MainFaktury::pnEdytujKontrahentaClick);
        klik(o.pnWczytajKontrahenta, &TForm_MainFaktury::pnWczytajKontrahentaClick);
        klik(o.pnSzukajKontrahenta, &TForm_MainFaktury::pnSzukajKontrahentaClick);
        klik(o.btnPrzywroc, &TForm_MainFaktury::btnPrzywrocClick);
        klik(o.SpeedButton20, &TForm_MainFaktury::SpeedButton20Click);
        klik(o.SpeedButton19, &TForm_MainFaktury::SpeedButton19Click);
        klik(o.btnGrupy, &TForm_MainFaktury::btnGrupyClick);
        klik(o.btnPrzydziel, &TForm_MainFaktury::btnPrzydzielClick);
        klik(o.btnImport, &TForm_MainFaktury::btnImportClick);
        nawigacja(
            o, nullptr, {o.SpeedButton15, o.SpeedButton17, o.SpeedButton18, o.SpeedButton16},
            [](TForm_MainFaktury& x) { return static_cast<k7::db::DataSet*>(x.Engine->L_Kontrahenci); });
        QObject::connect(o.cbUlubionyKontrahent, &QComboBox::currentTextChanged, w,
                         [w] { w->cbUlubionyKontrahentChange(w->cbUlubionyKontrahent); });
        // Towary
        klik(o.pnDodajTowar, &TForm_MainFaktury::pnDodajTowarClick);
        klik(o.pnEdytujTowary, &TForm_MainFaktury::pnEdytujTowaryClick);
        klik(o.btnDoFaktury, &TForm_MainFaktury::btnDoFakturyClick);
        klik(o.pnSzukajTowary, &TForm_MainFaktury::pnSzukajTowaryClick);
        klik(o.SpeedButton26, &TForm_MainFaktury::SpeedButton26Click);
        klik(o.SpeedButton21, &TForm_MainFaktury::SpeedButton21Click);
        klik(o.pnGrupyTowarow, &TForm_MainFaktury::pnGrupyTowarowClick);
        klik(o.pnPrzydzielGrupyTowarow, &TForm_MainFaktury::pnPrzydzielGrupyTowarowClick);
        nawigacja(o, nullptr, {o.SpeedButton22, o.SpeedButton24, o.SpeedButton25, o.SpeedButton23},
                  [](TForm_MainFaktury& x) { return static_cast<k7::db::DataSet*>(x.Engine->L_Towary); });
        QObject::connect(o.cbUlubionyTowar, &QComboBox::currentTextChanged, w,
                         [w] { w->cbUlubionyTowarChange(w->cbUlubionyTowar); });
        QObject::connect(o.checkKolor, &QCheckBox::toggled, w, [w] { w->checkKolorClick(w->checkKolor); });
        QObject::connect(o.chkNaglowek, &QCheckBox::clicked, w, [w] { w->chkNaglowekClick(w->chkNaglowek); });
        QObject::connect(o.chkNaglowek1, &QCheckBox::clicked, w,
                         [w] { w->chkNaglowek1Click(w->chkNaglowek1); });
        // Loading from the settings enables the edits as the boxes say (no warning then).
        QObject::connect(o.chkNaglowek, &QCheckBox::toggled, o.edtNaglowek, &QWidget::setEnabled);
        QObject::connect(o.chkNaglowek1, &QCheckBox::toggled, o.edtNaglowek1, &QWidget::setEnabled);
        // The text-file invoice import of the "Wystaw" tab.
        if (o.Uslugi().edytor)
            o.Uslugi().edytor->PolaczImportTekstowy([w] { w->varnelClick(nullptr); });

        // Menus.
        auto menu = [w](QMenu* m, const char* nazwa, void (TForm_MainFaktury::*h)(QObject*)) {
            for (QAction* a : m->actions())
                if (a->objectName() == QLatin1String(nazwa))
                    QObject::connect(a, &QAction::triggered, w, [w, h] { (w->*h)(nullptr); });
        };
        menu(o.PopupMenu_GrupyKontrahentow, "MenuItem1", &TForm_MainFaktury::MenuItem1Click);
        menu(o.PopupMenu_GrupyKontrahentow, "MenuItem2", &TForm_MainFaktury::MenuItem2Click);
        menu(o.PopupMenu_GrupyTowarow, "Nowagrupa1", &TForm_MainFaktury::Nowagrupa1Click);
        menu(o.PopupMenu_GrupyTowarow, "Zbi1", &TForm_MainFaktury::Zbi1Click);
        menu(o.PopupMenu3, "Dodajnowytowar1", &TForm_MainFaktury::pnDodajTowarClick);
        menu(o.PopupMenu3, "Edytujtowar1", &TForm_MainFaktury::pnEdytujTowaryClick);
        menu(o.PopupMenu3, "Klonujtowar1", &TForm_MainFaktury::Klonujtowar1Click);
        menu(o.PopupMenu3, "Wczytajtowar1", &TForm_MainFaktury::btnDoFakturyClick);
        o.DBGrid_Towary->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(o.DBGrid_Towary, &QWidget::customContextMenuRequested, w, [w](const QPoint& p) {
            w->PopupMenu3->popup(w->DBGrid_Towary->viewport()->mapToGlobal(p));
        });

        // Grids: titles, keys, double clicks.
        QObject::connect(o.DBGrid_Sprzedawcy, &TDBGrid::titleClicked, w,
                         [w](const QString& pole, const QString&) {
                             w->DBGrid_SprzedawcyTitleClick(w->DBGrid_Sprzedawcy->columnOfField(pole));
                         });
        QObject::connect(o.DBGrid_Kontrahenci, &TDBGrid::titleClicked, w,
                         [w](const QString& pole, const QString&) {
                             w->DBGrid_KontrahenciTitleClick(w->DBGrid_Kontrahenci->columnOfField(pole));
                         });
        for (TDBGrid* g : {o.DBGrid_Towary, o.DBGrid_Magazyn}) {
            QObject::connect(g, &TDBGrid::titleClicked, w, [w, g](const QString& pole, const QString&) {
                w->DBGrid_TowaryTitleClick(g, g->columnOfField(pole));
            });
            g->setOnKeyPress([w](QChar& k) { w->DBGrid_TowaryKeyPress(k); });
            g->setOnKeyDown([w](int& k, Qt::KeyboardModifiers) { w->DBGrid_TowaryKeyDown(k); });
            QObject::connect(g, &TDBGrid::dblClicked, w, [w] { w->pnEdytujTowaryClick(w->SiatkaTowarow()); });
        }
        o.DBGrid_Kontrahenci->setOnKeyPress([w](QChar& k) { w->DBGrid_KontrahenciKeyPress(k); });
        o.DBGrid_Kontrahenci->setOnKeyDown(
            [w](int& k, Qt::KeyboardModifiers) { w->DBGrid_KontrahenciKeyDown(k); });
        o.DBGrid_Sprzedawcy->setOnKeyPress([w](QChar& k) { w->DBGrid_SprzedawcyKeyPress(k); });
        o.DBGrid_Sprzedawcy->setOnKeyDown(
            [w](int& k, Qt::KeyboardModifiers) { w->DBGrid_SprzedawcyKeyDown(k); });
        QObject::connect(o.DBGrid_Kontrahenci, &TDBGrid::dblClicked, w,
                         [w] { w->pnEdytujKontrahentaClick(w->DBGrid_Kontrahenci); });
        QObject::connect(o.DBGrid_Sprzedawcy, &TDBGrid::dblClicked, w,
                         [w] { w->pnEdytujSprzedawceClick(w->DBGrid_Sprzedawcy); });

        // Stock colours: at or below the minimum blue, nothing in stock red.
        o.DBGrid_Magazyn->setRowColor([w](const TDBGrid::RowView& r) -> QColor {
            if (!w->checkKolor->isChecked())
                return {};
            const double magazyn = r.value(QStringLiteral("MAGAZYN")).toDouble();
            const double minimum = r.value(QStringLiteral("MINIMUM")).toDouble();
            if (minimum < magazyn)
                return QColor(Qt::black);
            return magazyn > 0 ? QColor(Qt::blue) : QColor(Qt::red);
        });
    }

    void Aktywuj(TForm_MainFaktury& o, int zakladka) override
    {
        switch (zakladka) {
        case 4: {
            {
                // Refilling the box is no choice of the user: the favourite stays.
                const QSignalBlocker cisza(o.cbUlubionyTowar);
                o.Uslugi().edytor->WczytajTowary(o.cbUlubionyTowar);
                o.cbUlubionyTowar->insertItem(0, QStringLiteral("<brak>"));
                o.cbUlubionyTowar->setEditText(UlubionyTowar);
            }
            const bool magazyn = o.checkMagazyn->isChecked();
            o.DBGrid_Magazyn->setVisible(magazyn);
            o.DBGrid_Towary->setVisible(!magazyn);
            o.checkKolor->setVisible(magazyn);
            TDBGrid* siatka = magazyn ? o.DBGrid_Magazyn : o.DBGrid_Towary;
            if (siatka->isVisible() && siatka->isEnabled())
                siatka->setFocus();
            o.dialog_szukania = true;
            o.checkKolorClick(o.checkKolor);
            break;
        }
        case 3: {
            const QSignalBlocker cisza(o.cbUlubionyKontrahent);
            o.Uslugi().edytor->WczytajKontrahentow(o.cbUlubionyKontrahent);
            o.cbUlubionyKontrahent->insertItem(0, QStringLiteral("<brak>"));
            o.cbUlubionyKontrahent->setEditText(UlubionyKontrahent);
        }
            if (o.DBGrid_Kontrahenci->isVisible() && o.DBGrid_Kontrahenci->isEnabled())
                o.DBGrid_Kontrahenci->setFocus();
            o.dialog_szukania = true;
            break;
        case 2:
            if (o.DBGrid_Sprzedawcy->isVisible() && o.DBGrid_Sprzedawcy->isEnabled())
                o.DBGrid_Sprzedawcy->setFocus();
            o.dialog_szukania = true;
            break;
        default:
            break;
        }
    }

    void Zdarzenie(TForm_MainFaktury& o, Etap etap) override
    {
        TForm_MainFaktury* w = &o;
        switch (etap) {
        case Etap::PoUtworzeniuModulu:
            o.DBGrid_Sprzedawcy->setDataSource(o.Engine->DS_LSprzedawcy);
            o.DBGrid_Kontrahenci->setDataSource(o.Engine->DS_LKontrahenci);
            o.DBGrid_Towary->setDataSource(o.Engine->DS_LTowary);
            o.DBGrid_Magazyn->setDataSource(o.Engine->DS_LTowary);
            break;
        case Etap::PoPokazaniu:
            o.Engine->L_Sprzedawcy->setAfterScroll(
                [w](k7::db::DataSet& ds) { w->LSprzedawcyAfterScroll(&ds); });
            o.Engine->L_Kontrahenci->setAfterScroll(
                [w](k7::db::DataSet& ds) { w->LKontrahenciAfterScroll(&ds); });
            o.Engine->L_Towary->setAfterScroll([w](k7::db::DataSet& ds) { w->LTowaryAfterScroll(&ds); });
            break;
        case Etap::PoPolaczeniu:
            o.DBGrid_TowaryTitleClick(o.checkMagazyn->isChecked() ? o.DBGrid_Magazyn : o.DBGrid_Towary, 0);
            o.DBGrid_KontrahenciTitleClick(0);
            o.DBGrid_SprzedawcyTitleClick(0);
            break;
        default:
            break;
        }
    }
};

} // namespace

std::unique_ptr<TPokoj> UtworzPokojKartotek()
{
    return std::make_unique<PokojKartotek>();
}
