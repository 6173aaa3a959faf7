// Notifiers and trackers: what a notify or track procedure is handed for one
// call, to ask what happened. Made on the stack by the toolkit; procedures
// must not keep them.
#pragma once

#include "toolkit/ADMSuites.h"

#include <wx/event.h>

#include <string>

class WxADMNotifier {
  public:
    WxADMNotifier(void* object, const char* type) : object_(object), type_(type ? type : "") {}
    void* ADM_GetObject() const { return object_; }
    const std::string& ADM_GetNotifierType() const { return type_; }

  private:
    void* object_;
    std::string type_;
};

class WxADMTracker {
  public:
    WxADMTracker(void* object, const wxMouseEvent& event, int32_t offset)
        : object_(object), mouse_(event), fromMouse_(true), offset_(offset) {}
    WxADMTracker(void* object, const wxKeyEvent& event, int32_t offset)
        : object_(object), key_(event), fromMouse_(false), offset_(offset) {}

    void* ADM_GetObject() const { return object_; }
    ADMPoint ADM_GetPoint() const;
    int32_t ADM_GetAction() const;
    uint32_t ADM_GetModifiers() const;
    bool ADM_GetMouseState() const;

  private:
    void* object_;
    wxMouseEvent mouse_;
    wxKeyEvent key_;
    bool fromMouse_;
    int32_t offset_;
};

inline WxADMNotifier* ToWxNotifier(ADMNotifierRef n) { return reinterpret_cast<WxADMNotifier*>(n); }
inline ADMNotifierRef ToADMNotifier(WxADMNotifier* n) { return reinterpret_cast<ADMNotifierRef>(n); }
inline WxADMTracker* ToWxTracker(ADMTrackerRef t) { return reinterpret_cast<WxADMTracker*>(t); }
inline ADMTrackerRef ToADMTracker(WxADMTracker* t) { return reinterpret_cast<ADMTrackerRef>(t); }
