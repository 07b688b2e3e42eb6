// Handlers of the image builder panel (GroupBoxMaster). The panel is hidden
// at start; its build button stays disabled while an upload runs. The
// builder works on its own buffer and leaves the updater's image alone.
#include "main.h"

#include "builder/image_builder.h"
#include "builder/info_page.h"
#include "common/own_folder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>

// What the panel keeps from one build to the next: the clock and the key text are handed to each
// ImageBuilder that the build button makes.
struct TForm1::BuilderPanel {
    fenwoll::SystemBuildClock clock;
    // The key text lives in Fenwoll's settings file next to the program.
    fenwoll::IniKeyText key{own_folder::OfRunningProgram() / fenwoll::kSettingsFileName};
};

void TForm1::SetProgramFolder(const std::filesystem::path& folder) {
    // Needs the panel state made by SetupBuilderPanel; later builds take their key text from this
    // folder.
    builder_->key = fenwoll::IniKeyText(folder / fenwoll::kSettingsFileName);
}

// Defined here because BuilderPanel is complete in this file alone, while the window's unique_ptr
// is declared against the incomplete type.
void TForm1::BuilderPanelDeleter::operator()(BuilderPanel* panel) const { delete panel; }

void TForm1::SetupBuilderPanel() {
    builder_.reset(new BuilderPanel);
    OpenDialogHex = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("Firmware HEX (*.hex)"));
    };
    connect(Button_OpenAndConvert, &QPushButton::clicked, this, &TForm1::Button_OpenAndConvertClick);
    // clicked follows the user's click or click(), not setChecked(), so a box set from code leaves
    // the fields' enabled state as it was.
    connect(CheckBox2_InfoPage, &QCheckBox::clicked, this, &TForm1::CheckBox2_InfoPageClick);
}

void TForm1::UpdateBuilderControls() { Button_OpenAndConvert->setEnabled(!TransferRunning()); }

void TForm1::Button_OpenAndConvertClick() {
    // A direct call does not pass through the disabled button, so the handler checks for itself.
    if (TransferRunning()) return;
    MemoGenFile->clear();

    fenwoll::BuildSettings settings;
    settings.pageSize = RadioButton_Page1024->isChecked() ? 1024 : 2048;
    const int item = ComboBox_FlashSize->currentIndex();
    // An empty selection has index -1; that and an index past the table fall back to the default
    // flash size.
    settings.flashKb =
        fenwoll::kFlashSizes[item >= 0 && item < int(fenwoll::kFlashSizes.size()) ? size_t(item)
                                                                                  : size_t(fenwoll::kDefaultFlashItem)]
            .kb;
    settings.xtea = CheckBox_XTEA->isChecked();
    settings.infoPage = CheckBox2_InfoPage->isChecked();
    settings.name = Edit_InfoPageName->text().toStdString();
    settings.info = Edit_OtherInfo->text().toStdString();
    settings.versionText = Edit_InfoPageVersion->text().toStdString();
    // Text typed into the version field is read with the separators of the default locale, for
    // example a decimal comma.
    const QLocale locale;
    settings.numberStyle.decimalPoint = locale.decimalPoint().toStdString();
    settings.numberStyle.groupSeparator = locale.groupSeparator().toStdString();

    // Set before the build, so the number shows even if the build then stops.
    Label_ProcType->setText(QString::number(fenwoll::ProcessorNumber(settings.pageSize, settings.flashKb)));

    const fenwoll::ImageBuilder builder(builder_->clock, builder_->key, [this](const std::string& line) {
        MemoGenFile->appendPlainText(QString::fromStdString(line));
    });
    // The builder asks for the path through this callback, and a cancelled dialog becomes nullopt.
    builder.Build(settings, [this]() -> std::optional<std::filesystem::path> {
        const QString path = OpenDialogHex ? OpenDialogHex() : QString();
        if (path.isEmpty()) return std::nullopt;
        // encodeName gives the name in the file system's encoding.
        return std::filesystem::path(QFile::encodeName(path).toStdString());
    });
}

void TForm1::CheckBox2_InfoPageClick() {
    const bool on = CheckBox2_InfoPage->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label4), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(Edit_InfoPageName), static_cast<QWidget*>(Edit_OtherInfo),
                       static_cast<QWidget*>(Edit_InfoPageVersion)})
        w->setEnabled(on);
}
