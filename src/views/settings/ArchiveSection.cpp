/*
 * Builds the archive rows: export the whole archive, export it with titles hidden, and read an
 * archive back. Each button asks the platform desktop for a path in a dialog parented to this
 * window, and hands that path to the model, which does the work. In still pictures every action
 * returns at once.
 */
#include "views/settings/ArchiveSection.h"

#include "core/L.h"
#include "model/SettingsModel.h"
#include "platform/desktop/Desktop.h"
#include "views/ink/InkButton.h"
#include "views/ink/TextBlock.h"
#include "views/settings/SettingsStyle.h"

#include <QVBoxLayout>

ArchiveSection::ArchiveSection(SettingsModel &model, const ViewContext &context, const QString &header, QWidget *parent)
    : SettingsSection(header, parent)
    , m_model(model)
    , m_context(context)
{
    setObjectName(QStringLiteral("settings.archive"));
    QVBoxLayout *column = addColumn();
    auto *exportButton = SettingsStyle::button(L("書き出す…"), QStringLiteral("settings.archive.export"));
    // false: titles are written as they stand.
    connect(exportButton, &InkButton::clicked, this, [this] { exportArchive(false); });
    auto *importButton = SettingsStyle::button(L("読み戻す…"), QStringLiteral("settings.archive.import"));
    connect(importButton, &InkButton::clicked, this, &ArchiveSection::importArchive);
    column->addLayout(SettingsStyle::buttonRow({exportButton, importButton}));
    // The form the advice caption below points to, for files handed to others.
    auto *hidden = SettingsStyle::button(L("題目を伏せて書き出す…"), QStringLiteral("settings.archive.exportHidden"));
    // true: titles are hidden; the dialog's message says times and lengths stay.
    connect(hidden, &InkButton::clicked, this, [this] { exportArchive(true); });
    column->addLayout(SettingsStyle::buttonRow({hidden}));
    column->addWidget(SettingsStyle::caption(
        L("記録・作務・一日を、一枚のファイルにまとめます。\nGoogle とつないでいないときの機種変更や、下の「AI "
          "に聞いてもらう」に使います。\n読み戻しは入れ替えではなく突き合わせなので、古い控えを読んでも、いま手元にある"
          "ものは消えません。")));
}

void ArchiveSection::exportArchive(bool hidingTitles)
{
    if (m_context.snapshot)
        return;
    Desktop::FileQuestion question;
    question.message = hidingTitles ? L("題目を伏せて書き出します。時刻と長さはそのまま残ります。")
                                    : L("記録・作務・一日を、一枚にまとめて書き出します。");
    // The model suggests the file name, which differs for the hidden form.
    question.suggestedName = m_model.archiveName(hidingTitles);
    question.nameFilters = {Desktop::jsonFiles()};
    const std::optional<QString> path = m_context.desk().saveFile(question, window());
    // A cancelled dialog gives nullopt and nothing happens.
    if (!path)
        return;
    // Success or failure is left to the model to report.
    m_model.exportArchive(*path, hidingTitles);
}

void ArchiveSection::importArchive()
{
    if (m_context.snapshot)
        return;
    Desktop::FileQuestion question;
    question.message = L("書き出した控えを読み戻します。いま手元にあるものは消えません。");
    question.nameFilters = {Desktop::jsonFiles()};
    const std::optional<QString> path = m_context.desk().openFile(question, window());
    if (!path)
        return;
    // The model merges the file with what is already there, so reading an older copy removes
    // nothing.
    m_model.importArchive(*path);
}
