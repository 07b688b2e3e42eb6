// Runs the image builder panel of Fenwoll's main window made as the program
// makes it, so that the window finds its own folder by itself: shows the
// hidden panel, converts the HEX file named by the one argument with
// encryption and prints the panel's log. Copied beside a Fenwoll.ini by the
// start test; the program offers no way to show the panel.
#include "fenwoll_sim.h"
#include "main.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <iostream>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: fenwoll_builder_probe FILE.hex\n";
        return 2;
    }
    const QString hex = QFile::decodeName(argv[1]);
    fenwoll::sim::FenwollSim backend;
    TForm1 form(backend);
    form.OpenDialogHex = [&hex] { return hex; };
    form.GroupBoxMaster->show();
    form.CheckBox_XTEA->setChecked(true);
    form.CheckBox2_InfoPage->setChecked(false);
    form.Button_OpenAndConvert->click();
    std::cout << form.MemoGenFile->toPlainText().toStdString() << std::endl;
    return 0;
}
