// The colour choice window's OK and Cancel: the selected entry handed back,
// or the refusal of no selection and of a spot colour's blank or long name.
#include "View/SelectColorPage.h"

#include <QQmlEngine>

#include <exception>

#include "Common/LogOut.h"
#include "Common/TextLookup.h"
#include "View/PageServices.h"

namespace View {

namespace {
// Ends the colour choice by writing to the opener's ColorChoice first and closing the window
// after, so the answer is in place before the window goes. OK takes the entry from the model, and
// each refusal shows a message and returns with the window still open. Cancel writes null instead.
// The factory builds the page for a QML view, and one PageServices object supplies both services
// and is the page's parent. A std::exception thrown in a button handler is logged there and goes
// no further.
std::string text(const char* key) { return Common::TextLookup::GetString(key); }
bool blank(const std::string& s) { return QString::fromStdString(s).trimmed().isEmpty(); }
}  // namespace

SelectColorPage::SelectColorPage(Common::ColorMode mode, const Common::ColorItem& current, ColorChoice* result,
                                 IPopupService& popups, IWindowService& windows, QObject* parent)
    : QObject(parent), model_(nullptr), mode_(mode), result_(result), popups_(popups), windows_(windows) {
    model_ = new ViewModel::SelectionColorPageModel(mode, current, this);
}

void SelectColorPage::btnOK_Clicked() {
    try {
        Common::ColorItem* entry = model_->SelectionColorItem();
        if (!entry) {
            popups_.ShowMessage(QString::fromStdString(text("M_ColorSelectionErr")), [] {});
            return;
        }
        // The name rules hold for spot colours alone; other entries pass whatever their name is.
        if (entry->IsCustomColor()) {
            const std::string& name = entry->ColorName();
            // Blank is tested first, so a name of 200 spaces is reported as missing, not as too
            // long. The length is counted after conversion to QString, in UTF-16 units rather than
            // UTF-8 bytes: 100 passes, 101 is refused.
            const char* reason = blank(name)                                           ? "M_NoStringErr"
                                 : QString::fromStdString(name).size() > MaxNameLength ? "M_OverLengthErr"
                                                                                       : nullptr;
            if (reason) {
                popups_.ShowMessage(QString::fromStdString(text("M_CustomNameErr") + text(reason)), [] {});
                return;
            }
        }
        selected_ = entry;
        // The C, M, Y, K editors move only the colour: bring R, G, B into line.
        if (mode_ == Common::ColorMode::CMYK && entry->Color()) {
            // Copied before the setters run, so that R, G and B all come from the same colour. A
            // component of 0.5 becomes 127.5, with no rounding here.
            const auto colour = *entry->Color();
            entry->SetR(colour.Red * 255.0f);
            entry->SetG(colour.Green * 255.0f);
            entry->SetB(colour.Blue * 255.0f);
        }
        // A QPointer reads as null once its object is destroyed, so if the opener has gone the
        // hand-over is skipped and the window still closes.
        if (result_) {
            entry->setParent(result_);
            result_->SetSelectedColor(entry);
        }
        Close();
    } catch (const std::exception& e) {
        Common::LogOut::Instance().LogError(e);
    }
}

void SelectColorPage::btnCancel_Clicked() {
    try {
        selected_ = nullptr;
        if (result_) result_->SetSelectedColor(nullptr);
        Common::LogOut::Instance().LogInfo("Cancel");
        Close();
    } catch (const std::exception& e) {
        Common::LogOut::Instance().LogError(e);
    }
}

void SelectColorPage::Close() { CloseViewWindow(view_, windows_); }

QObject* SelectColorPageFactory::Create(QQuickItem* view, QObject* choice) {
    QQmlEngine* engine = view ? qmlEngine(view) : nullptr;
    auto* result = qobject_cast<ColorChoice*>(choice);
    // The lines below dereference all three, so this test has to come before the services and the
    // page are made.
    if (!engine || !result || !result->Item()) return nullptr;
    auto* services = new PageServices(*engine, view);
    auto* page = new SelectColorPage(static_cast<Common::ColorMode>(result->ColorMode()), *result->Item(), result,
                                     *services, services->Windows(), services);
    page->SetView(view);
    // Keeps the QML engine's garbage collector from deleting the page; its lifetime follows its
    // parent, the services object.
    QQmlEngine::setObjectOwnership(page, QQmlEngine::CppOwnership);
    return page;
}

}  // namespace View
