/*
 * Publishes the status bar and its panels to the property system and keeps one sunken static child
 * window per panel in step with the panel collection. Changes to a panel, to the collection, or to
 * the bar's font or bounds all end in PanelsChanged, which lays the children out from left to
 * right in the bar's font.
 */
#include "ComCtrls.h"

namespace ui {

namespace {

constexpr TPropInfo PanelProps[] = {
    StrProp<&TStatusPanel::Text, &TStatusPanel::SetText>("Text"),
    IntProp<&TStatusPanel::Width, &TStatusPanel::SetWidth>("Width"),
};
constexpr TPropInfo StatusBarProps[] = {ObjectProp<&TStatusBar::Panels, &TStatusBar::SetPanels>("Panels")};

} // namespace

constinit const TClassInfo TStatusPanel::ClassInfo{
    "TStatusPanel", &TCollectionItem::ClassInfo, &ConstructObject<TStatusPanel>, PanelProps, {}};
constinit const TClassInfo TStatusBar::ClassInfo{
    "TStatusBar", &TControl::ClassInfo, &ConstructObject<TStatusBar>, StatusBarProps, {}};

void TStatusPanel::SetText(const AnsiString& value) {
    text_ = value;
    Changed(false);
}

void TStatusPanel::SetWidth(std::int32_t value) {
    width_ = value;
    Changed(true);
}

void TStatusPanel::Assign(const TPersistent& source) {
    // Another panel is copied field by field, and one change is reported; any other source goes to
    // the base class.
    if (const auto* other = dynamic_cast<const TStatusPanel*>(&source)) {
        text_ = other->text_;
        width_ = other->width_;
        Changed(true);
        return;
    }
    TCollectionItem::Assign(source);
}

void TStatusPanels::Update(TCollectionItem*) {
    // Any change to any item redoes the whole layout.
    bar_.PanelsChanged();
}

TStatusBar::TStatusBar(TComponent* owner) : TWindowed<TControl>(owner, "STATIC", SS_LEFT | WS_CLIPCHILDREN) {
    window_.LetMouseThrough();
}

void TStatusBar::FontChanged() {
    TWindowed<TControl>::FontChanged();
    PanelsChanged();
}

void TStatusBar::BoundsChanged() {
    TWindowed<TControl>::BoundsChanged();
    PanelsChanged();
}

void TStatusBar::PanelsChanged() {
    // With no bar window yet there is nothing to place children in.
    if (Handle() == nullptr)
        return;
    const auto count = static_cast<std::size_t>(panels_->Count());
    // Surplus children go from the end, then missing ones are made, so the list ends up with
    // exactly one window per panel, in item order.
    while (panelWindows_.size() > count)
        panelWindows_.pop_back();
    while (panelWindows_.size() < count)
        panelWindows_.push_back(std::make_unique<TWindowHandle>(CreateWindowExA(
            0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_SUNKEN | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, 0, 0, 0,
            Handle(), nullptr, GetModuleHandleA(nullptr), nullptr)));
    // The bar's own font is passed on to each child.
    const HFONT font = reinterpret_cast<HFONT>(SendMessageA(Handle(), WM_GETFONT, 0, 0));
    int left = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto& panel = static_cast<const TStatusPanel&>(*panels_->Items(static_cast<int>(i)));
        // Each panel but the last takes its own Width, and the last fills the rest, never below 0.
        // For a bar 300 wide with panels of 100 and 80 and a third, the third starts at 180 and is
        // 120 wide.
        const int width = i + 1 == count ? std::max(Width() - left, 0) : panel.Width();
        HWND window = panelWindows_[i]->Get();
        MoveWindow(window, left, 0, width, Height(), TRUE);
        SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        SetWindowTextA(window, panel.Text().c_str());
        left += width;
    }
}

} // namespace ui
