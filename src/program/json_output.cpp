/*
 * Builds the --json documents with Qt's JSON types: each function packs its records into a
 * QJsonObject, and Document writes it compactly with a trailing newline. Text goes through
 * ToQString, so a Windows-1252 caption comes out as UTF-8. QJsonObject keeps its keys sorted, so
 * members appear alphabetically, not in the order they are written here.
 */
#include "program/json_output.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "kernel/text_convert.h"

namespace kovra {
namespace {

QJsonArray Strings(const std::vector<std::string>& texts) {
  QJsonArray array;
  for (const std::string& text : texts) array.append(ToQString(text));
  return array;
}

std::string Document(const QJsonObject& object) {
  return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString() + "\n";
}

}  // namespace

std::string ModsJson(const std::vector<ModListing>& mods) {
  QJsonArray array;
  for (const ModListing& mod : mods) {
    array.append(QJsonObject{{"name", ToQString(mod.name)},
                             {"caption", ToQString(mod.caption)},
                             {"active", mod.active},
                             {"conflicts", Strings(mod.conflicts)}});
  }
  return Document({{"mods", array}});
}

std::string SetsJson(const std::vector<std::string>& sets, const std::string& in_use) {
  // An empty name means no set is recorded in use, and it is written as JSON null rather than "".
  QJsonValue used = in_use.empty() ? QJsonValue(QJsonValue::Null) : QJsonValue(ToQString(in_use));
  return Document({{"sets", Strings(sets)}, {"in_use", used}});
}

std::string VerifyJson(const std::vector<GameProblem>& problems) {
  QJsonArray array;
  for (const GameProblem& problem : problems) {
    array.append(QJsonObject{{"kind", ToQString(problem.kind)},
                             {"path", ToQString(problem.path)},
                             {"detail", ToQString(problem.detail)}});
  }
  // "ok" is true exactly when the problem list is empty.
  return Document({{"ok", problems.empty()}, {"problems", array}});
}

}  // namespace kovra
