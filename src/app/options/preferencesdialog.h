#pragma once

#include "app/options/logochoice.h"
#include "store/tables.h"

#include <QColor>
#include <QDialog>
#include <QString>

#include <functional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace pitchlore {

// "Preferences": the default font of sequence texts, the mail identity, the
// export choices and the editor and browser options. "OK" and "Apply" store
// the settings of the tab on top only; "Cancel" stores nothing.
class PreferencesDialog : public QDialog
{
    Q_OBJECT

public:
    enum Tab { FontTab, MailTab, ExportTab, MiscTab };

    // `control` holds the per-user play folder (`DatabasePath`) of this
    // login and computer, which the hidden "Change database path" group edits.
    PreferencesDialog(ParamDataSet &params, ControlDataSet &control, const QString &login, const QString &computer,
                      QWidget *parent = nullptr);

    // How "..." asks for a folder (tests answer without a dialog): the chosen
    // folder, or empty.
    using FolderChooser = std::function<QString(QWidget *parent, const QString &start)>;
    void setFolderChooser(FolderChooser chooser) { mChooseFolder = std::move(chooser); }
    // How "Browse ..." asks for a logo picture: the chosen file, or empty.
    using PictureChooser = std::function<QString(QWidget *parent, const QString &startFolder)>;
    void setPictureChooser(PictureChooser chooser) { mChoosePicture = std::move(chooser); }
    // Where the logo group looks: the program's own "logo.bmp", the play
    // folder that keeps chosen logos, and the current folder of the lookup.
    void setLogoFolders(const QString &programFolder, const QString &playFolder, const QString &currentFolder);
    const LogoChoice &logo() const { return mLogo; }
    // Shows the hidden group, as a Ctrl+click on the tab background does.
    void showDatabasePath();

    // Saves the tab on top; false (and nothing stored) when its input is refused.
    bool apply();
    void accept() override;
    QString helpTopic() const;

    // The tab shown when the dialog next opens.
    static int lastTab();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    struct FontChoice
    {
        QString name;
        int size = 10;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strike = false;
        QColor color = Qt::black;
        bool operator==(const FontChoice &) const = default;
    };

    QWidget *buildFontTab();
    QWidget *buildMailTab();
    QWidget *buildExportTab();
    QWidget *buildMiscTab();
    void load();

    void fillSizes(const QString &fontName, int wanted);
    void changedFont();
    void chooseColor();
    void showSwatch();
    void enableMail();
    void settleZoom();
    void stepZoom(int by);
    void updateApply();
    bool tabDiffers(int tab) const;

    bool saveFont();
    bool saveMail();
    void saveExport();
    void saveMisc();

    void chooseDatabasePath();
    void showLogo(const QString &path);
    void browseLogo();

    ParamDataSet &mParams;
    ControlDataSet &mControl;
    QString mLogin;
    QString mComputer;
    FolderChooser mChooseFolder;
    PictureChooser mChoosePicture;
    QGroupBox *mDatabaseGroup = nullptr;
    QLineEdit *mDatabasePath = nullptr;
    bool mCtrlDown = false;
    QTabWidget *mTabs = nullptr;
    QPushButton *mApply = nullptr;

    // Default Font
    QListWidget *mFontNames = nullptr;
    QListWidget *mFontSizes = nullptr;
    QToolButton *mBold = nullptr;
    QToolButton *mItalic = nullptr;
    QToolButton *mUnderline = nullptr;
    QToolButton *mStrike = nullptr;
    QLabel *mSwatch = nullptr;
    QLabel *mSample = nullptr;
    QColor mColor;
    FontChoice mSavedFont;
    FontChoice mWorkingFont;
    bool mLoading = false;

    // Mail Identity
    QCheckBox *mUseMail = nullptr;
    QLineEdit *mName = nullptr;
    QLineEdit *mAddress = nullptr;
    QLineEdit *mServer = nullptr;
    QList<QWidget *> mMailControls;
    QString mKeptName, mKeptAddress, mKeptServer;
    bool mKeptUseMail = false;

    // Export
    QRadioButton *mPng = nullptr;
    QRadioButton *mJpg = nullptr;
    QCheckBox *mAntiAliasExport = nullptr;
    QCheckBox *mOldPrint = nullptr;
    bool mKeptPng = false, mKeptAntiAliasExport = false, mKeptOldPrint = false;
    QLabel *mLogoPreview = nullptr;
    QLabel *mLogoName = nullptr;
    LogoChoice mLogo;

    // Miscellaneous
    QCheckBox *mShowAll = nullptr;
    QCheckBox *mAutoMove = nullptr;
    QCheckBox *mHistory = nullptr;
    QCheckBox *mKeepDown = nullptr;
    QCheckBox *mNoPlayList = nullptr;
    QCheckBox *mAntiAlias = nullptr;
    QCheckBox *mLastPlay = nullptr;
    QLineEdit *mZoom = nullptr;
    QList<QCheckBox *> mMiscBoxes;
    QList<bool> mKeptMisc;
    QString mKeptZoom;
};

} // namespace pitchlore
