#include "corrections/Form_Faktury_Koryg.h"

TForm_Faktury_Koryg* Form_Faktury_Koryg = nullptr;

TForm_Faktury_Koryg::TForm_Faktury_Koryg(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_Faktury_Koryg"));
    setWindowTitle(QStringLiteral("Faktura korygująca"));
}
