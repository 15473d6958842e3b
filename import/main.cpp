#include "platform/system/QtTranslation.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    k7::installQtTranslation();
    return 0;
}
