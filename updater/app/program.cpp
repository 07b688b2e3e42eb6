// Fenwoll: the firmware updater. Takes no arguments; its one setting, the
// builder's key text, is read from Fenwoll.ini next to the program.
#include "hid/hid.h"
#include "info.h"
#include "main.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The name only; a display name would be appended to the window captions.
  QApplication::setApplicationName(QStringLiteral("FIMRWARE UPDATER VANTREL"));
  try {
    std::unique_ptr<hid::Backend> backend = hid::CreateSystemBackend();
    TForm1 form1(*backend);
    TForm2 form2(&form1);
    form1.SetInfoWindow(&form2);
    form1.show();
    return QApplication::exec();
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, QApplication::applicationName(), QString::fromLocal8Bit(e.what()));
  } catch (...) {
    QMessageBox::critical(nullptr, QApplication::applicationName(), QString());
  }
  return 0;
}
