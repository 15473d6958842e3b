/*
 * Helpers behind an administration page: they turn typed text or stored settings into values to
 * show, and write choices to the settings file or the database. Both picture writers share one
 * routine that replaces a table's only row within a transaction. The printer functions work as a
 * pair, since the filling one reads back the position and name keys that the saving one writes.
 */
#include "shell/Administracja.h"

#include "common/Util.h"
#include "data/ZapisWTransakcji.h"
#include "platform/dataset/Connection.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Formats.h"
#include "platform/system/Printers.h"
#include "shell/MainFaktury.h"
#include "shell/Password.h"

#include <QBuffer>
#include <QComboBox>

namespace {

// Runs the delete and the insert as one unit through ZapiszWTransakcji. The insert text must name
// its parameter :OBRAZ whatever the column is called, because that is the name bound here. The
// picture is encoded beforehand, outside the transaction.
void ZapiszJedynyWiersz(k7::db::Connection& db, const QString& usun, const QString& wstaw,
                        const QImage& obraz)
{
    const QByteArray bajty = Bitmapa(obraz);
    ZapiszWTransakcji(
        db,
        [&] {
            db.execSql(usun);
            db.execSql(wstaw, {{QStringLiteral("OBRAZ"), bajty}});
        },
        QStringLiteral("Obraz nie został zapisany; spróbuj ponownie za chwilę."));
}

} // namespace

// Spaces around the number are ignored. With a current precision of 3, " 4 " gives 4, "7" keeps 3,
// and "2,5" or an empty text gives 2. A number too large for an int also fails the conversion and
// so gives 2.
int NowaPrecyzja(const QString& tekst, int biezaca)
{
    bool ok = false;
    const int p = tekst.trimmed().toInt(&ok);
    if (!ok)
        return 2;
    return p >= PrecyzjaMin && p <= PrecyzjaMax ? p : biezaca;
}

QByteArray Bitmapa(const QImage& obraz)
{
    QByteArray bajty;
    QBuffer bufor(&bajty);
    bufor.open(QIODevice::WriteOnly);
    // A null picture yields an empty byte array.
    if (!obraz.isNull())
        obraz.save(&bufor, "BMP");
    return bajty;
}

void ZapiszObrazUwag(k7::db::Connection& db, const QImage& obraz)
{
    ZapiszJedynyWiersz(db, QStringLiteral("DELETE FROM UWAGI_OBRAZ"),
                       QStringLiteral("insert into UWAGI_OBRAZ (ID, OBRAZ) values(1, :OBRAZ);"), obraz);
}

void ZapiszPodpisWBazie(k7::db::Connection& db, const QImage& obraz)
{
    ZapiszJedynyWiersz(db, QStringLiteral("DELETE FROM PODPIS"),
                       QStringLiteral("insert into podpis (id,logo)values(1,:OBRAZ)"), obraz);
}

QString KluczNazwyDrukarki(const QString& kluczPozycji)
{
    return kluczPozycji + QStringLiteral("Nazwa");
}

// A stored name outranks the position: with printers A and B, position 1 and name "A" give 0,
// while position 1 with no name gives 1.
int IndeksDrukarki(const QStringList& drukarki, int pozycja, const QString& nazwa)
{
    if (!nazwa.isEmpty())
        return int(drukarki.indexOf(nazwa));
    return pozycja >= 0 && pozycja < drukarki.size() ? pozycja : -1;
}

void WypelnijDrukarki(QComboBox* lista, const QString& kluczPozycji)
{
    QStringList drukarki;
    try {
        drukarki = k7::Printers::names();
    } catch (...) {
    }
    // Keeps the refill and the selection below from reaching connected slots as if the user had
    // chosen a printer.
    const QSignalBlocker cisza(lista);
    lista->clear();
    lista->addItems(drukarki);
    int pozycja = -1;
    QString nazwa;
    // If the settings cannot be read, the presets -1 and the empty name remain and nothing is
    // selected.
    try {
        const k7::IniFile ini(PlikUstawien());
        pozycja = ini.readInteger(QStringLiteral("Admin"), kluczPozycji, -1);
        nazwa = ini.readString(QStringLiteral("Admin"), KluczNazwyDrukarki(kluczPozycji), QString());
    } catch (...) {
    }
    lista->setCurrentIndex(IndeksDrukarki(drukarki, pozycja, nazwa));
}

void ZapiszDrukarke(const QComboBox* lista, const QString& kluczPozycji)
{
    k7::IniFile ini(PlikUstawien());
    const int i = lista->currentIndex();
    // Both keys are written together so that they describe the same printer. With nothing selected
    // they become -1 and an empty name, which IndeksDrukarki turns back into no selection.
    ini.writeInteger(QStringLiteral("Admin"), kluczPozycji, i);
    ini.writeString(QStringLiteral("Admin"), KluczNazwyDrukarki(kluczPozycji),
                    i >= 0 ? lista->itemText(i) : QString());
}

bool PrzelaczHaslo(bool zaznaczone, QWidget* okno)
{
    if (zaznaczone)
        return UstawHasloStartowe(okno);
    return !UsunHasloStartowe();
}

QString WysokoscPapieru(const QString& tekst, bool wGore)
{
    // A step down from 0.05 would give -0.05 and is raised to 0. Formatting to two decimals hides
    // the small error of float arithmetic.
    float h = float(TekstNaLiczbe(tekst));
    h = wGore ? h + 0.1f : h - 0.1f;
    if (h < 0)
        h = 0;
    return k7::floatToStrF(h, k7::FloatFormat::Number, 15, 2) + QStringLiteral(" cm");
}
