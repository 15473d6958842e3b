#include "editor/SprawdzTeksty.h"

#include "data/DB_Engine_FireBird.h"
#include "editor/TabWystaw.h"
#include "platform/dataset/Connection.h"
#include "platform/widgets/MessageService.h"
#include "shell/MainFaktury.h"

#include <QComboBox>
#include <QLineEdit>

#include <functional>
#include <vector>

namespace {

constexpr int dlugoscNumeru = 25;

void Uwaga(const QString& tekst)
{
    k7::messageBox(QStringLiteral("Uwaga"), tekst, k7::MessageIcon::Warning, k7::MessageButton::Ok);
}

QString tabelaRodziny(RodzinaZapisu rodzina)
{
    switch (rodzina) {
    case RodzinaZapisu::Proforma:
        return QStringLiteral("FAKTURY_PROFORMA");
    case RodzinaZapisu::Zaliczkowa:
        return QStringLiteral("FAKTURY_ZAL");
    case RodzinaZapisu::Zakupowa:
        return QStringLiteral("ZAKUPOWE");
    case RodzinaZapisu::Faktura:
        break;
    }
    return QStringLiteral("FAKTURY");
}

// A header text with its label and the column it goes to; setText puts a cut text back.
struct Pole
{
    QString etykieta;
    QString kolumna;
    QString tekst;
    std::function<void(const QString&)> ustaw;
};

Pole zLinii(const char* etykieta, const char* kolumna, QLineEdit* e)
{
    return {QString::fromUtf8(etykieta), QString::fromLatin1(kolumna), e->text(),
            [e](const QString& t) { e->setText(t); }};
}

Pole zListy(const char* etykieta, const char* kolumna, QComboBox* c)
{
    return {QString::fromUtf8(etykieta), QString::fromLatin1(kolumna), c->currentText(),
            [c](const QString& t) { c->setEditText(t); }};
}

} // namespace

bool SprawdzTekstyDokumentu(TTabWystaw& o, RodzinaZapisu rodzina)
{
    std::vector<Pole> pola{zLinii("Numer", "", o.ED_NrFaktury),
                           zListy("Sprzedawca", "", o.CB_Sprzedawcy),
                           zListy("Kontrahent", "", o.CB_Kontrahenci),
                           zListy("Termin płatności", "TERMIN_PL", o.CB_TerminPl),
                           zListy("Forma płatności", "FORMA_PL", o.CB_FormaPl),
                           zLinii("Zamówienie", "ZAMOWIENIE", o.ED_Zamowienie),
                           zLinii("Miejsce wystawienia", "MIEJSCE_WYST", o.ED_MiejscWyst),
                           zLinii("Uwagi", "UWAGI", o.ED_Uwagi),
                           zListy("Waluta", "", o.CB_Waluta)};
    if (rodzina == RodzinaZapisu::Zaliczkowa)
        pola.push_back(zLinii("Poprzednia faktura zaliczkowa", "NR_POD", o.edtPoprzedniaFktZal));
    if (rodzina == RodzinaZapisu::Faktura || rodzina == RodzinaZapisu::Zakupowa) {
        pola.push_back(zListy("Zdarzenie", "ZDARZENIE", o.Zdarzenie));
        pola.push_back(zListy("Kolumna", "KOL", o.Kolumna));
    }

    const auto odmowa = [](const QString& etykieta, const QString& znak) {
        Uwaga(QStringLiteral("Pole \"%1\" zawiera znak \"%2\", którego baza danych nie może zapisać.\n"
                             "Usuń go lub zastąp innym znakiem i zapisz dokument ponownie.")
                  .arg(etykieta, znak));
        return false;
    };
    // Single-line texts keep no line breaks or tabs (a multi-line paste): they become blanks.
    for (Pole& p : pola) {
        QString t = p.tekst;
        for (QChar& c : t)
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
                c = QLatin1Char(' ');
        if (t != p.tekst) {
            p.ustaw(t);
            p.tekst = t;
        }
    }
    for (const Pole& p : pola) {
        const QString znak = k7::db::firstUnstorableCharacter(p.tekst);
        if (!znak.isEmpty())
            return odmowa(p.etykieta, znak);
    }
    // The number is the document's key: cut, it would name another document.
    if (o.ED_NrFaktury->text().size() > dlugoscNumeru) {
        Uwaga(QStringLiteral("Numer dokumentu ma %1 znaków, a może mieć najwyżej %2.\n"
                             "Skróć numer i zapisz dokument ponownie.")
                  .arg(o.ED_NrFaktury->text().size())
                  .arg(dlugoscNumeru));
        return false;
    }

    const auto kolumny = o.Okno().Engine->DB->columns(tabelaRodziny(rodzina));
    for (const Pole& p : pola) {
        if (p.kolumna.isEmpty())
            continue;
        for (const auto& k : kolumny)
            if (k.name == p.kolumna && k.length > 0 && p.tekst.size() > k.length)
                p.ustaw(p.tekst.left(k.length));
    }
    return true;
}
