// The register's side of loading a stored document into the editor: the document its list shows, handed
// to the editor; saving a pro forma as another kind.

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "data/Dokument.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "register/Dlg_Find_Faktury.h"
#include "register/ListyRejestru.h"
#include "register/TabFaktury.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/IKorekty.h"
#include "shell/MainFaktury.h"

#include <QMenu>
#include <QToolButton>

#include <optional>

using k7::db::DataSet;

namespace {

// The number in a column of the list's row; empty when the list is closed or shows no row.
QString NumerWiersza(const DataSet& lista, const char* kolumna)
{
    if (!lista.isActive() || lista.isEmpty())
        return QString();
    const k7::db::Field* f = lista.findField(QString::fromLatin1(kolumna));
    return f ? f->asString() : QString();
}

} // namespace

// ================================================================= load into the editor

bool TTabFaktury::WczytajFakture(const QString& numer, bool z_wyniku)
{
    return m_okno.Uslugi().edytor->OtworzFakture(numer, z_wyniku);
}

void TTabFaktury::btnWczytajFaktureClick(QObject*)
{
    WczytajZListy(false);
}

void TTabFaktury::btnWczytajKopieClick(QObject*)
{
    WczytajZListy(true);
}

bool TTabFaktury::WczytajZListy(bool kopia)
{
    TForm_Engine_FireBird& e = *m_okno.Engine;
    const int podzakladka = pgcFaktury->currentIndex();
    std::optional<Rodzina> rodzina;
    QString numer;
    switch (podzakladka) {
    case 0:
        rodzina = Rodzina::Faktura;
        numer = NumerWiersza(*e.L_Faktury, "NR_FAKTURY");
        break;
    case 1:
        rodzina = Rodzina::Proforma;
        numer = NumerWiersza(*e.Proforma, "NR_F_PROFORMA");
        break;
    case 2:
        rodzina = Rodzina::Eksportowa;
        numer = NumerWiersza(*e.Faktury_expo, "NR_F_EXPO");
        break;
    case 3:
        rodzina = Rodzina::Zaliczkowa;
        numer = NumerWiersza(*e.Faktury_zal, "NR_F_ZAL");
        break;
    case 4:
        rodzina = Rodzina::Korygujaca;
        break;
    case 5:
        rodzina = Rodzina::Zakupowa;
        numer = NumerWiersza(*e.Q_Zakupowe, "NR_FAKTURY");
        break;
    default:
        break;
    }
    if (!m_okno.Uslugi().edytor->OtworzDokument(rodzina, numer, kopia,
                                                PrzejdzDoEdytora && podzakladka != 4 && podzakladka != 6))
        return false;
    if (podzakladka != 4)
        return true;
    // The corrective invoice editor loads the row itself: from an invoice, else from an advance invoice;
    // it opens when the corrected document is stored.
    try {
        k7::db::Table& K = *e.Faktury_koryg;
        if (!K.isActive() || K.isEmpty() || !m_okno.Uslugi().korekty)
            return true;
        m_okno.Uslugi().korekty->OtworzZapisanaKorekte();
    } catch (const std::exception& blad) {
        ObslugaWyjatku(&m_okno, QStringLiteral("btnWczytajClick()"), blad, true);
    }
    return true;
}

// ================================================================= save as another kind

void TTabFaktury::Panel5Click(QObject*)
{
    if (pgcFaktury->currentIndex() != 1 || !m_okno.Engine->Proforma->isActive() ||
        m_okno.Engine->Proforma->isEmpty())
        return;
    PopupZapisz->popup(Panel5->mapToGlobal(QPoint(0, Panel5->height())));
}

void TTabFaktury::ZapiszJako(int rodzaj)
{
    TForm_Engine_FireBird& e = *m_okno.Engine;
    if (pgcFaktury->currentIndex() != 1 || !e.Proforma->isActive() || e.Proforma->isEmpty())
        return;
    const QString proforma = e.Proforma->fieldByName(QStringLiteral("NR_F_PROFORMA"))->asString();
    // 1.
    PrzejdzDoEdytora = false;
    struct Przywroc
    {
        bool& przejdz;
        ~Przywroc() { przejdz = true; }
    } przywroc{PrzejdzDoEdytora};
    bool zapisana = false;
    if (rodzaj >= 0 && rodzaj <= 6) {
        // 2. Kept unsaved work in the editor is never saved as the pro forma's new form.
        if (!WczytajZListy(false))
            return;
        const RodzinaListy r = RodzinaPodzakladki(rodzaj == 6 ? 3 : 0);
        const QString numer = m_okno.Uslugi().edytor->ZapiszJakoRodzaj(rodzaj);
        zapisana = e.DB->selectValue(
                           QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :NR").arg(r.tabela, r.kolumna),
                           {{QStringLiteral("NR"), numer}})
                       .toInt() > 0;
    } else if (rodzaj == -1) {
        // 3. The export editor takes the document over and saves it with its own button; nothing is
        // saved again after it closes, so the lines it stored stay.
        if (!WczytajZListy(false))
            return;
        // Stored under the export number the editor showed, never the pro forma's own.
        const QString numer = m_okno.Uslugi().edytor->PrzekazDoFakturyEksportowej();
        zapisana =
            e.DB->selectValue(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_EXPO WHERE NR_F_EXPO = :NR"),
                              {{QStringLiteral("NR"), numer}})
                .toInt() > 0;
    } else {
        return;
    }
    // 5. The pro forma is offered for deletion only once its new form is stored.
    if (checkUsun->isChecked() && zapisana && e.Proforma->locate(QStringLiteral("NR_F_PROFORMA"), proforma))
        btnNav05Click(btnNav05);
}

// ================================================================= search

void TTabFaktury::btnZnajdzFClick(QObject*)
{
    TDlg_Find_Faktury dlg(*this);
    dlg.exec();
}
