// The layout tab's visibility from the plotter model, and its numbers as texts
// in the user's number format and back.
#include "ViewModel/LayoutTabModel.h"

#include <QLocale>

#include <cmath>
#include <limits>

#include "Common/Utility.h"
#include "Data/DataManager.h"

namespace ViewModel {

LayoutTabModel::LayoutTabModel(QObject* parent) : ObservableModel(parent) {
    const auto& info = ::Data::DataManager::Instance().ModoInfo;
    // No machine information: shown, as every option of the other tabs. A file
    // without the function group names no frame capability: hidden.
    if (info) SetVisibleFrame(info->FunctionInfo && info->FunctionInfo->CreateFrame);
}

QString LayoutTabModel::NumberToText(double value) {
    return QString::fromStdString(Common::Utility::FormatCultureNumber(value));
}

std::optional<double> LayoutTabModel::ReadNumber(const QString& text) {
    bool ok = false;
    const double v = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

double LayoutTabModel::TextToNumber(const QString& text) { return ReadNumber(text).value_or(0.0); }

std::optional<int> LayoutTabModel::ReadWholeNumber(const QString& text) {
    const auto v = ReadNumber(text);
    if (!v) return std::nullopt;
    const double r = std::round(*v);
    if (r > std::numeric_limits<int>::max() || r < std::numeric_limits<int>::min()) return std::nullopt;
    return static_cast<int>(r);
}

}  // namespace ViewModel
