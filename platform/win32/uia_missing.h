#pragma once
// What UI Automation takes beyond the declarations Debian's mingw-w64 ships.
// Its headers have the provider interfaces of a fragment tree and the
// property and pattern identifiers; they lack the event and control-type
// identifiers, the live-region and notification values, the RangeValue and
// Value pattern interfaces, and the newer calls. Its uiautomationcoreapi.h,
// which has the older calls, names a parameter `new` and so cannot be read
// by a C++ compiler: what this program takes from it is declared here too.
// Those are declared here, once, with the numbers Windows documents, for the
// program's providers and for the test's client alike. The names are ours
// (each says which identifier of Windows' it stands for), so that a newer
// mingw-w64 that declares them too clashes with nothing.
//
// Nothing here is linked: mingw-w64 has no import library for
// uiautomationcore.dll, and the calls are looked up at run time (which also
// keeps the DLL out of a start without a screen reader). The types below
// are those lookups' signatures.

#include "platform/win32/windows_api.h"

#include <ole2.h>
#include <uiautomationclient.h>
#include <uiautomationcore.h>

namespace uia {

// ---- What uiautomationcoreapi.h has ----
inline constexpr LONG kRootObjectId = -25;    // UiaRootObjectId, WM_GETOBJECT's lParam
inline constexpr int kAppendRuntimeId = 3;    // UiaAppendRuntimeId
inline constexpr HRESULT kElementNotEnabled = HRESULT(0x80040200);   // UIA_E_ELEMENTNOTENABLED
inline constexpr HRESULT kElementNotAvailable = HRESULT(0x80040201); // UIA_E_ELEMENTNOTAVAILABLE
inline constexpr HRESULT kInvalidOperation = HRESULT(0x80131509);    // UIA_E_INVALIDOPERATION
// A client's handle of an element.
struct NodeHandle;
using HUIANODE = NodeHandle*;

// ---- Events (UIA_...EventId) ----
inline constexpr EVENTID kFocusChangedEvent = 20005;         // AutomationFocusChanged
inline constexpr EVENTID kLiveRegionChangedEvent = 20024;    // LiveRegionChanged

// ---- Properties of the patterns a menu's items would have ----
inline constexpr PROPERTYID kToggleStateProperty = 30086;      // Toggle.ToggleState
inline constexpr PROPERTYID kIsSelectedProperty = 30079;       // SelectionItem.IsSelected
inline constexpr PROPERTYID kExpandCollapseStateProperty = 30070; // ExpandCollapse.ExpandCollapseState

// ---- Control types (UIA_...ControlTypeId) ----
inline constexpr CONTROLTYPEID kImageControl = 50006;
inline constexpr CONTROLTYPEID kMenuControl = 50009;
inline constexpr CONTROLTYPEID kMenuItemControl = 50011;
inline constexpr CONTROLTYPEID kSliderControl = 50015;
inline constexpr CONTROLTYPEID kTextControl = 50020;
inline constexpr CONTROLTYPEID kWindowControl = 50032;

// LiveSetting's values (the LiveSetting enumeration).
inline constexpr int kLivePolite = 1;
// OrientationType_Horizontal.
inline constexpr int kHorizontal = 1;

// NotificationKind and NotificationProcessing (Windows 10 1709 and later).
enum class NotificationKind : int {
    ItemAdded = 0,
    ItemRemoved = 1,
    ActionCompleted = 2,
    ActionAborted = 3,
    Other = 4,
};
enum class NotificationProcessing : int {
    ImportantAll = 0,
    ImportantMostRecent = 1,
    All = 2,
    MostRecent = 3,
    CurrentThenMostRecent = 4,
};

// ---- The RangeValue and Value patterns' provider interfaces ----

// IID_IRangeValueProvider, 36dc7aef-33e6-4691-afe1-2be7274b3d33.
inline constexpr GUID kRangeValueProviderId{
    0x36dc7aef, 0x33e6, 0x4691, {0xaf, 0xe1, 0x2b, 0xe7, 0x27, 0x4b, 0x3d, 0x33}};
// The methods in the order of the interface's table.
struct IRangeValueProvider : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetValue(double value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Value(double* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* read_only) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Maximum(double* maximum) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Minimum(double* minimum) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_LargeChange(double* change) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SmallChange(double* change) = 0;
};

// IID_IValueProvider, c7935180-6fb3-4201-b174-7df73adbf64a.
inline constexpr GUID kValueProviderId{
    0xc7935180, 0x6fb3, 0x4201, {0xb1, 0x74, 0x7d, 0xf7, 0x3a, 0xdb, 0xf6, 0x4a}};
struct IValueProvider : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Value(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* read_only) = 0;
};

// ---- The provider side's calls, looked up in uiautomationcore.dll ----
using ReturnRawElementProviderCall = LRESULT(WINAPI*)(HWND window, WPARAM w, LPARAM l,
                                                     IRawElementProviderSimple* root);
using HostProviderFromHwndCall = HRESULT(WINAPI*)(HWND window, IRawElementProviderSimple** host);
using RaiseAutomationEventCall = HRESULT(WINAPI*)(IRawElementProviderSimple* provider,
                                                  EVENTID event);
using RaisePropertyChangedEventCall = HRESULT(WINAPI*)(IRawElementProviderSimple* provider,
                                                       PROPERTYID property, VARIANT before,
                                                       VARIANT after);
// UiaClientsAreListening.
using ClientsAreListeningCall = BOOL(WINAPI*)();
// UiaDisconnectProvider (Windows 8 and later).
using DisconnectProviderCall = HRESULT(WINAPI*)(IRawElementProviderSimple* provider);
// UiaRaiseNotificationEvent (Windows 10 1709 and later): the provider, the
// kind, the processing, the words to say and an activity's name.
using RaiseNotificationEventCall = HRESULT(WINAPI*)(IRawElementProviderSimple* provider,
                                                   NotificationKind kind,
                                                   NotificationProcessing processing,
                                                   BSTR words, BSTR activity);

// ---- The client side's node calls, for the test's client ----

// ConditionType: the condition's kind; the one used here is "every element".
enum class ConditionType : int { True = 0, False = 1 };
struct Condition {
    ConditionType type;
};
// TreeScope's values.
enum class TreeScope : int { Element = 1, Children = 2, Descendants = 4, Subtree = 7 };
// AutomationElementMode's values.
enum class ElementMode : int { None = 0, Full = 1 };
// UiaCacheRequest: which elements' properties and patterns a call brings back.
struct CacheRequest {
    Condition* view;
    TreeScope scope;
    PROPERTYID* properties;
    int property_count;
    PATTERNID* patterns;
    int pattern_count;
    ElementMode mode;
};
using NodeFromHandleCall = HRESULT(WINAPI*)(HWND window, HUIANODE* node);
using GetPropertyValueCall = HRESULT(WINAPI*)(HUIANODE node, PROPERTYID property, VARIANT* value);
using NavigateCall = HRESULT(WINAPI*)(HUIANODE node, NavigateDirection direction,
                                      Condition* condition, CacheRequest* request,
                                      SAFEARRAY** requested, BSTR* tree);
using NodeFromVariantCall = HRESULT(WINAPI*)(VARIANT* value, HUIANODE* node);

// Looks `name` up in `module` as the call type `Call` (nullptr when absent).
template <typename Call> Call lookup(HMODULE module, const char* name) {
    if (module == nullptr) return nullptr;
    return reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

} // namespace uia
