// The "Faktury" tab's actions on the selected document: corrective invoice and note, the accounting notes'
// menu, the clipboard line, and the wiring of the buttons that open the side documents.

#include "common/Util.h"
#include "corrections/Form_Faktury_Koryg.h"
#include "corrections/Form_Nota.h"
#include "data/DB_Engine_FireBird.h"
#include "documents/archnksg.h"
#include "documents/nksg.h"
#include "platform/dataset/Table.h"
#include "platform/system/Formats.h"
#include "platform/widgets/MessageService.h"
#include "register/WierszSchowka.h"
#include "shell/MainFaktury.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

namespace {

QString Pole(k7::db::DataSet& ds, const char* nazwa)
{
    return ds.fieldByName(QString::fromLatin1(nazwa))->asString();
}

// A handler whose failure goes to the standard error box instead of leaving through Qt's event loop.
template <typename F> auto ZBledem(F f)
{
    return [f]() {
        try {
            f();
        } catch (const std::exception& blad) {
            k7::showException(blad);
        }
    };
}

} // namespace

QString WierszSchowka(const DaneSchowka& d, int precyzja, const k7::FormatSettings& fs)
{
    const unsigned n = unsigned(std::clamp(precyzja, 0, 9));
    auto kwota = [&](double v) {
        return k7::floatToStrF(Zaokraglij(v, n), k7::FloatFormat::Fixed, 15, 2, fs);
    };
    const QString data = d.dataWyst.isValid()
                             ? k7::formatDateTime(fs.shortDateFormat, d.dataWyst.startOfDay(), fs)
                             : QString();
    return QStringList{d.numer,        data,         d.sprzedawca,   d.kontrahent,
                       kwota(d.netto), kwota(d.vat), kwota(d.brutto)}
        .join(QStringLiteral("   "));
}

void TForm_MainFaktury::PolaczAkcjeRejestru()
{
    using M = TForm_MainFaktury;
    M* w = this;
    auto klik = [w](QToolButton* b, void (M::*h)(QObject*)) {
        connect(b, &QToolButton::clicked, w, [w, b, h] { (w->*h)(b); });
    };
    // These catch their own failures.
    klik(btnKorekta, &M::btnKorektaClick);
    klik(btnNota, &M::btnNotaClick);
    klik(btnWydanie, &M::btnWydanieClick);
    klik(Panel7, &M::Panel7Click);
    // These let a failure reach the error box.
    connect(btnKasa, &QToolButton::clicked, w, ZBledem([w] { w->btnKasaClick(w->btnKasa); }));
    connect(btnWezwanie, &QToolButton::clicked, w, ZBledem([w] { w->btnWezwanieClick(w->btnWezwanie); }));

    const QList<QAction*> nt = pop_nt->actions();
    connect(nt.at(0), &QAction::triggered, w, [w] { w->nowa1Click(w->pop_nt); });
    connect(nt.at(1), &QAction::triggered, w, [w] { w->archiwum3Click(w->pop_nt); });
    const QList<QAction*> menu = PopupMenu1->actions();
    if (menu.size() >= 6)
        connect(menu[5], &QAction::triggered, w,
                ZBledem([w] { w->Kopiujdanedobuforapamici1Click(w->PopupMenu1); }));
}

void TForm_MainFaktury::btnKorektaClick(QObject*)
{
    if (!Form_Faktury_Koryg)
        return;
    TForm_Faktury_Koryg& k = *Form_Faktury_Koryg;
    try {
        QString numer;
        bool rozpoczeta = false;
        switch (pgcFaktury->currentIndex()) {
        case 0:
            if (!FakturaWybrana())
                return;
            numer = Pole(*Engine->Faktury, "NR_FAKTURY");
            rozpoczeta = k.NowaFakturaKoryg(numer);
            break;
        case 3:
            if (Engine->Faktury_zal->recNo() == 0) {
                k7::showMessage(QStringLiteral("Proszę wybrać fakturę"));
                return;
            }
            numer = Pole(*Engine->Faktury_zal, "NR_F_ZAL");
            rozpoczeta = k.NowaFakturaKorygZal(numer);
            break;
        default:
            return;
        }
        // A start that failed after its checks (it has reported it) holds no correction of this document:
        // the editor is not shown half-filled.
        if (rozpoczeta && k.stan() == TForm_Faktury_Koryg::Stan::Nowa && k.nr_faktury_korygowanej == numer) {
            k.show();
            k.raise();
            k.activateWindow();
        }
    } catch (...) {
    }
}

void TForm_MainFaktury::btnNotaClick(QObject*)
{
    try {
        if (!FakturaWybrana())
            return;
        TForm_Nota& nota = FormaNoty(*this);
        // A note that could not be started (it has warned) leaves the window closed.
        if (nota.btnNewClick(Pole(*Engine->Faktury, "NR_FAKTURY"))) {
            nota.show();
            nota.raise();
            nota.activateWindow();
        }
    } catch (...) {
    }
}

void TForm_MainFaktury::Panel7Click(QObject*)
{
    // Under the button, whatever the window's layout.
    pop_nt->popup(Panel7->mapToGlobal(QPoint(0, Panel7->height())));
}

void TForm_MainFaktury::nowa1Click(QObject*)
{
    PokazNowaNoteKsiegowa(*this);
}

void TForm_MainFaktury::archiwum3Click(QObject*)
{
    PokazArchiwumNotKsiegowych(*this);
}

void TForm_MainFaktury::Kopiujdanedobuforapamici1Click(QObject*)
{
    k7::db::Table& f = *Engine->Faktury;
    DaneSchowka d;
    d.numer = Pole(f, "NR_FAKTURY");
    const QVariant data = f.fieldByName(QStringLiteral("DATA_WYST"))->value();
    d.dataWyst = data.isNull() ? QDate() : data.toDate();
    d.sprzedawca = Pole(f, "ID_SPRZEDAWCY");
    d.kontrahent = Pole(f, "ID_KONTRAHENTA");
    d.netto = f.fieldByName(QStringLiteral("NETTO"))->asFloat();
    d.vat = f.fieldByName(QStringLiteral("WARTOSCVAT"))->asFloat();
    d.brutto = f.fieldByName(QStringLiteral("BRUTTO"))->asFloat();
    QGuiApplication::clipboard()->setText(WierszSchowka(d, Precyzja, k7::formats()));
}
