/*
 * Turns the print options into a preview caption and a caption list whose length is the number of
 * prints.
 */
#include "printouts/KopieWydruku.h"

#include "common/Util.h"

PlanKopii PlanujKopie(bool duplikat, FormaKopii forma, const QString& liczbaKopii, bool unijna)
{
    if (duplikat)
        return {NapisDuplikat, {NapisDuplikat}};
    switch (forma) {
    case FormaKopii::OryginalIKopia:
        if (unijna)
            return {NapisOryginalUE, {NapisOryginalUE, NapisKopiaUE}};
        return {NapisOryginal, {NapisOryginal, NapisKopia}};
    case FormaKopii::OryginalPlus: {
        // The preview of an EU invoice shows the bilingual caption, its prints the Polish ones.
        PlanKopii plan{unijna ? NapisOryginalUE : NapisOryginal, {NapisOryginal}};
        // "2" gives ORYGINAŁ, KOPIA, KOPIA: three prints, as the number counts copies beyond the
        // original.
        const int n = TekstNaCalkowita(liczbaKopii);
        for (int i = 0; i < n; ++i)
            plan.wydruki << NapisKopia;
        return plan;
    }
    case FormaKopii::BezNapisu:
        // One empty caption rather than an empty list, so one uncaptioned print is still made.
        return {QString(), {QString()}};
    case FormaKopii::OryginalKopia:
        return {NapisOryginalKopia, {NapisOryginalKopia}};
    }
    return {QString(), {QString()}};
}
