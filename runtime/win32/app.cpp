/*
 * Builds native windows and their controls from a set of definitions, pumps their messages and
 * calls the handlers bound to their events. InitializeRuntime comes first: it checks and stores
 * the definitions and registers the window classes that loading relies on. A load puts a
 * LoadedWindow into the one shared RuntimeState, creates the window and its controls, and raises
 * the window's own event. From then on WindowProc, the edit boxes' focus callback and the Tab
 * handling work on that entry, and notifications reach the handlers through RaiseEvent. Destroying
 * the window frees the entry; EndProgram and ReportFatalError end the process.
 */
#include "runtime/win32/app.h"

#include <ole2.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/win32/clipboard_check.h"
#include "runtime/win32/controls.h"
#include "runtime/win32/edit_box.h"
#include "runtime/win32/error_box.h"
#include "runtime/win32/grid_view.h"
#include "runtime/win32/guarded_proc.h"
#include "runtime/win32/super_button.h"
#include "runtime/win32/system_settings.h"
#include "runtime/win32/text_encoding.h"

namespace {

constexpr wchar_t kWindowClass[] = L"VaristelWindow";
// The edit box's focus-lost notice; no window of the tool binds it.
constexpr int kEditFocusLostEvent = 1;

// One control of a loaded window. It can't be copied, since two copies would both delete the same
// brush.
struct ControlInstance {
    const ControlDefinition* definition = nullptr;
    HWND handle = nullptr;
    // Set only when the background differs from the button face. The system's shared brush, which
    // Background() falls back on, must not be deleted and so is never stored here.
    HBRUSH ownedBrush = nullptr;
    std::unique_ptr<Grid> grid;

    ControlInstance() = default;
    ControlInstance(const ControlInstance&) = delete;
    ControlInstance& operator=(const ControlInstance&) = delete;
    ~ControlInstance() {
        if (ownedBrush)
            DeleteObject(ownedBrush);
    }
    HBRUSH Background() const { return ownedBrush ? ownedBrush : GetSysColorBrush(COLOR_BTNFACE); }
};

// The window's user data holds this object's address, so it lives behind a unique_ptr and stays
// put when the list of windows grows.
struct LoadedWindow {
    const WindowDefinition* definition = nullptr;
    HWND handle = nullptr;
    std::vector<std::unique_ptr<ControlInstance>> controls;  // definition order
    // The child that had the focus when the window was last deactivated. It may have been
    // destroyed since, so FocusFirstControl checks it before use.
    HWND savedFocus = nullptr;

    ControlInstance* Control(int id) {
        for (auto& control : controls) {
            if (control->definition->id == id)
                return control.get();
        }
        return nullptr;
    }
    ControlInstance* ControlByHandle(HWND handle) {
        for (auto& control : controls) {
            // Controls not created yet have a null handle and are passed over, so a null argument
            // gives nullptr rather than the first unbuilt control.
            if (control->handle && control->handle == handle)
                return control.get();
        }
        return nullptr;
    }
    // The control that holds the window, itself or one of its ancestors.
    ControlInstance* ControlContaining(HWND window) {
        // Climbs from the window towards the top level, so a child window inside a control counts
        // as that control, and a control inside a group box is found before the box.
        for (; window && window != handle; window = GetParent(window)) {
            if (ControlInstance* control = ControlByHandle(window))
                return control;
        }
        return nullptr;
    }
};

// State shared by all functions here. LoadedWindow and ControlInstance point into the definitions,
// so these must stay in place while a window is loaded.
struct RuntimeState {
    WindowDefinitionSet definitions;
    void (*exitRoutine)() = nullptr;
    bool exitRoutineCalled = false;
    // Above zero while BuildWindow runs; RaiseEvent then drops events, so no handler sees a
    // half-built window.
    int building = 0;
    bool inHandler = false;
    bool ending = false;
    bool failed = false;
    // Lets WM_DESTROY post a quit message only when a loop is there to take it.
    bool loopRunning = false;
    std::vector<std::unique_ptr<LoadedWindow>> windows;
};

RuntimeState& Runtime() {
    static RuntimeState state;
    return state;
}

COLORREF ToColorRef(Colour colour) {
    if (colour == kButtonFace)
        return GetSysColor(COLOR_BTNFACE);
    // A Colour keeps red in bits 16 to 23 and blue lowest, a COLORREF the other way round:
    // 0x112233 becomes 0x332211.
    return RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
}

const WindowDefinition* FindDefinition(int windowId) {
    for (const WindowDefinition& window : Runtime().definitions) {
        if (window.id == windowId)
            return &window;
    }
    return nullptr;
}

LoadedWindow* FindLoaded(int windowId) {
    for (auto& window : Runtime().windows) {
        if (window->definition->id == windowId)
            return window.get();
    }
    return nullptr;
}

// Null until WM_NCCREATE has stored the pointer, and again once WM_NCDESTROY has cleared it.
LoadedWindow* LoadedOf(HWND topLevel) {
    return reinterpret_cast<LoadedWindow*>(GetWindowLongPtrW(topLevel, GWLP_USERDATA));
}

// Checks what the building takes for granted: window ids are unique, sizes positive, control ids
// unique within their window and different from its own id, and parents are the window or a group
// box. Group boxes that contain each other pass here; BuildWindow stops on those.
bool DefinitionsUsable(WindowDefinitionSet definitions) {
    std::set<int> windowIds;
    for (const WindowDefinition& window : definitions) {
        if (!windowIds.insert(window.id).second || window.width <= 0 || window.height <= 0) {
            return false;
        }
        // The window's own id counts as a control id, so that an event can be bound to the window
        // itself, as its load event is.
        std::set<int> ids{window.id};
        std::set<int> containers{window.id};
        for (const ControlDefinition& control : window.controls) {
            if (!ids.insert(control.id).second)
                return false;
            if (control.kind == ControlKind::GroupBox)
                containers.insert(control.id);
        }
        // A second pass, because a control may be listed before the group box that holds it.
        for (const ControlDefinition& control : window.controls) {
            if (!containers.contains(control.parentId) || control.parentId == control.id) {
                return false;
            }
        }
        for (const EventBinding& binding : window.events) {
            if (!ids.contains(binding.controlId))
                return false;
        }
    }
    return true;
}

// Worked out anew on each call, so controls hidden or disabled in the meantime are left out.
std::vector<ControlInstance*> TabOrder(LoadedWindow& window) {
    std::vector<ControlInstance*> order;
    // Walks backwards and then sorts stably, so among equal tab indexes the later definition comes
    // first: A=1, B=0, C=1 gives B, C, A.
    for (auto it = window.controls.rbegin(); it != window.controls.rend(); ++it) {
        ControlInstance& control = **it;
        if (control.definition->tabStop && control.handle && IsWindowVisible(control.handle) &&
            IsWindowEnabled(control.handle)) {
            order.push_back(&control);
        }
    }
    std::stable_sort(order.begin(), order.end(), [](ControlInstance* a, ControlInstance* b) {
        return a->definition->tabIndex < b->definition->tabIndex;
    });
    return order;
}

void FocusFirstControl(LoadedWindow& window) {
    HWND target = window.savedFocus;
    // The saved handle counts only while it is still a living child of this window; otherwise the
    // first control in tab order gets the focus. With no such control the focus stays where it is.
    if (!target || !IsWindow(target) || !IsChild(window.handle, target)) {
        std::vector<ControlInstance*> order = TabOrder(window);
        target = order.empty() ? nullptr : order.front()->handle;
    }
    if (target)
        SetFocus(target);
}

void EditFocusLost(HWND edit) {
    // The edit may sit inside a group box, so its direct parent need not be the window that
    // carries the LoadedWindow.
    HWND root = GetAncestor(edit, GA_ROOT);
    if (LoadedWindow* window = LoadedOf(root)) {
        RaiseEvent(window->definition->id, GetDlgCtrlID(edit), kEditFocusLostEvent);
    }
}

// Serves the top-level windows. Messages can come before WM_NCCREATE or after the user data is
// cleared, and then window is null, which the cases below that read it check for.
LRESULT CALLBACK WindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    LoadedWindow* window = LoadedOf(handle);
    switch (message) {
        case WM_NCCREATE: {
            auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
            window = static_cast<LoadedWindow*>(create->lpCreateParams);
            // Stored here rather than after CreateWindowExW returns, so that messages sent during
            // creation already find the handle.
            window->handle = handle;
            SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
            break;
        }
        case WM_NCHITTEST: {
            // A press on the background moves the window like one on its caption.
            LRESULT hit = DefWindowProcW(handle, message, wParam, lParam);
            // Mouse presses on the background therefore arrive as non-client messages, which is
            // why the right-button cases below must tell the background from the real caption.
            return hit == HTCLIENT ? HTCAPTION : hit;
        }
        case WM_NCRBUTTONDOWN:
        case WM_NCRBUTTONUP:
        case WM_CONTEXTMENU: {
            // Only the real caption bar opens the system menu on a right click.
            POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            RECT client;
            GetClientRect(handle, &client);
            // The point is in screen coordinates, so the client rectangle is moved there too, as
            // two points.
            MapWindowPoints(handle, nullptr, reinterpret_cast<POINT*>(&client), 2);
            if (PtInRect(&client, point))
                return 0;
            break;
        }
        case WM_ACTIVATE:
            if (!window)
                break;
            if (LOWORD(wParam) == WA_INACTIVE) {
                // Remembers the focus only when one of this window's children has it, so an
                // earlier saved control isn't overwritten by a foreign window.
                HWND focus = GetFocus();
                if (focus && IsChild(handle, focus))
                    window->savedFocus = focus;
            } else if (!HIWORD(wParam)) {
                // Reached only when the window isn't minimized. Returning 0 below keeps
                // DefWindowProcW from giving the focus to the window itself.
                FocusFirstControl(*window);
            }
            return 0;
        case WM_SETFOCUS:
            if (window)
                FocusFirstControl(*window);
            return 0;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            ControlInstance* control =
                window ? window->ControlByHandle(reinterpret_cast<HWND>(lParam)) : nullptr;
            if (!control)
                break;
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, ToColorRef(control->definition->textColour));
            SetBkColor(dc, ToColorRef(control->definition->background));
            // The system doesn't delete the brush returned here, so it stays with the
            // ControlInstance and lasts as long as that does.
            return reinterpret_cast<LRESULT>(control->Background());
        }
        case WM_COMMAND: {
            ControlInstance* control =
                window ? window->ControlByHandle(reinterpret_cast<HWND>(lParam)) : nullptr;
            if (control && control->definition->kind == ControlKind::SuperButton &&
                HIWORD(wParam) == BN_CLICKED) {
                // The handler may unload this window and so free window and control; neither may
                // be touched after this call.
                RaiseEvent(window->definition->id, control->definition->id, 0);
                return 0;
            }
            break;
        }
        case WM_DESTROY:
            // Destroying any one window ends a running loop, even with others still loaded.
            // Without the check, a window destroyed before the loop starts would leave a quit
            // message that ends the loop at once.
            if (Runtime().loopRunning)
                PostQuitMessage(0);
            break;
        case WM_NCDESTROY: {
            auto& windows = Runtime().windows;
            // Frees the LoadedWindow with its brushes and grids. This is the window's last message
            // and its children are already gone, so no control outlives its brush or grid. The
            // pointer window is dead from here on.
            std::erase_if(windows, [&](const auto& loaded) { return loaded.get() == window; });
            SetWindowLongPtrW(handle, GWLP_USERDATA, 0);
            break;
        }
    }
    return DefWindowProcW(handle, message, wParam, lParam);
}

bool RegisterWindowClasses() {
    static bool registered = false;
    if (registered)
        return true;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = GuardedProc<WindowProc>;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hIconSm = LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    // A class that already exists counts as registered, so a call after a partly failed one can
    // still succeed.
    bool ok =
        (RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS) &&
        RegisterControlClasses() && RegisterSuperButtonClass();
    registered = ok;
    return ok;
}

// Creates the native window for one control; nullptr means failure and makes BuildWindow give up.
// The caller stores the handle, so messages the control sends while being created don't yet find
// it through ControlByHandle.
HWND CreateControl(ControlInstance& control, HWND parent) {
    const ControlDefinition& d = *control.definition;
    HFONT font = DefaultGuiFont();
    std::wstring text = Utf8ToWide(d.text);
    COLORREF textColour = ToColorRef(d.textColour);
    // The brush must exist before the switch, since labels and group boxes are handed Background()
    // on creation.
    if (d.background != kButtonFace) {
        control.ownedBrush = CreateSolidBrush(ToColorRef(d.background));
        if (!control.ownedBrush)
            return nullptr;
    }
    switch (d.kind) {
        case ControlKind::SuperButton: {
            SuperButtonColours colours{
                ToColorRef(d.button.foregroundOut),   ToColorRef(d.button.backgroundOut),
                ToColorRef(d.button.foregroundIn),    ToColorRef(d.button.backgroundIn),
                ToColorRef(d.button.foregroundFocus), ToColorRef(d.button.backgroundFocus)};
            return CreateSuperButton(parent, d.id, d.left, d.top, d.width, d.height, text, colours,
                                     d.tabStop, font);
        }
        case ControlKind::CheckBox:
            return CreateCheckBox(parent, d.id, d.left, d.top, d.width, d.height, text, d.checked,
                                  d.tabStop, font);
        case ControlKind::EditBox:
            return CreateIntegerEditBox(parent, d.id, d.left, d.top, d.width, d.height, text,
                                        d.tabStop, font, EditFocusLost);
        case ControlKind::Label:
            return CreateLabel(parent, d.id, d.left, d.top, d.width, d.height, text, textColour,
                               control.Background(), font);
        case ControlKind::GroupBox:
            return CreateGroupBox(parent, d.id, d.left, d.top, d.width, d.height, text, textColour,
                                  control.Background(), font);
        case ControlKind::Grid:
            // The grid is made first, as the view is created with a reference to it.
            control.grid = std::make_unique<Grid>(d.grid);
            return CreateGridView(parent, d.id, d.left, d.top, d.width, d.height, *control.grid);
    }
    return nullptr;
}

// Siblings in the order of their stacking numbers, 1 on top; ties keep definition order.
void StackControls(LoadedWindow& window) {
    std::vector<ControlInstance*> order;
    for (auto& control : window.controls)
        order.push_back(control.get());
    // Grouped by parent, because windows have a stacking order only among their siblings.
    std::stable_sort(order.begin(), order.end(), [](ControlInstance* a, ControlInstance* b) {
        if (a->definition->parentId != b->definition->parentId) {
            return a->definition->parentId < b->definition->parentId;
        }
        return a->definition->stacking < b->definition->stacking;
    });
    HWND above = HWND_TOP;
    int parent = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        // Starts again at the top for each parent. Within one parent every control goes right
        // behind the one before: stacking numbers 2, 1, 3 are placed as 1, 2, 3 from the top down.
        if (i == 0 || order[i]->definition->parentId != parent)
            above = HWND_TOP;
        parent = order[i]->definition->parentId;
        SetWindowPos(order[i]->handle, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        above = order[i]->handle;
    }
}

// Creates the window and all its controls. On false the window may already exist with some of its
// controls; TryLoadWindow cleans up.
bool BuildWindow(LoadedWindow& window) {
    const WindowDefinition& d = *window.definition;
    int left = d.left;
    int top = d.top;
    if (d.centred) {
        // Centres the outer size on the primary screen: 800 wide on 1920 gives left = 560. A
        // window wider than the screen gets a negative left.
        left = (GetSystemMetrics(SM_CXSCREEN) - d.width) / 2;
        top = (GetSystemMetrics(SM_CYSCREEN) - d.height) / 2;
    }
    std::wstring caption = Utf8ToWide(d.caption);
    HWND handle = CreateWindowExW(
        WS_EX_APPWINDOW, kWindowClass, caption.c_str(),
        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, left, top,
        d.width, d.height, nullptr, nullptr, GetModuleHandleW(nullptr), &window);
    if (!handle)
        return false;
    RECT placed{};
    GetWindowRect(handle, &placed);
    // The window may have been given another place or size than asked for, so it is compared and
    // set once more.
    if (placed.left != left || placed.top != top || placed.right - placed.left != d.width ||
        placed.bottom - placed.top != d.height) {
        SetWindowPos(handle, nullptr, left, top, d.width, d.height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(DefaultGuiFont()), FALSE);

    // All entries are made before any control is created, so that a parent can be looked up by id
    // even while its handle is still null.
    for (const ControlDefinition& control : d.controls) {
        window.controls.push_back(std::make_unique<ControlInstance>());
        window.controls.back()->definition = &control;
    }
    // Last definition first; a control whose container is not there yet waits a round.
    for (size_t remaining = window.controls.size(); remaining > 0;) {
        // With a group box G and a button B inside it, listed in that order, the first round skips
        // B and creates G, and the second creates B.
        size_t before = remaining;
        for (auto it = window.controls.rbegin(); it != window.controls.rend(); ++it) {
            ControlInstance& control = **it;
            if (control.handle)
                continue;
            HWND parent = control.definition->parentId == d.id
                              ? handle
                              : (window.Control(control.definition->parentId)
                                     ? window.Control(control.definition->parentId)->handle
                                     : nullptr);
            if (!parent)
                continue;
            control.handle = CreateControl(control, parent);
            if (!control.handle)
                return false;
            if (control.definition->disabled)
                EnableWindow(control.handle, FALSE);
            --remaining;
        }
        // A round that created nothing means the rest wait for each other, as with two boxes that
        // contain one another; going on would loop forever.
        if (remaining == before)
            return false;
    }
    StackControls(window);
    return true;
}

}  // namespace

void InitializeRuntime(WindowDefinitionSet definitions) {
    // The grids' copy needs OLE; without it the program cannot do its work.
    if (FAILED(OleInitialize(nullptr)))
        ReportFatalError("OLE初始化失败", 0);
    AdoptSystemSettings();
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A result equal to the buffer's size means the path was cut off, so the buffer is doubled
    // until it fits. A failed call gives 0, which leaves the path empty and the current directory
    // unchanged.
    while (length == path.size()) {
        path.resize(path.size() * 2);
        length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    }
    path.resize(length);
    size_t slash = path.find_last_of(L'\\');
    // Keeps the final backslash: for C:\tool.exe the directory must be C:\, as C: alone doesn't
    // name the root.
    if (slash != std::wstring::npos)
        SetCurrentDirectoryW(path.substr(0, slash + 1).c_str());

    if (!DefinitionsUsable(definitions) || !RegisterWindowClasses()) {
        ReportFatalError("载入窗口模板数据段出错!", 0);
    }
    Runtime().definitions = definitions;
}

void RegisterExitRoutine(void (*routine)()) {
    Runtime().exitRoutine = routine;
}

// Gives true at once for a window already loaded, without raising its load event again or bringing
// it to the front. False means an unknown id or a failed build, with nothing left behind.
bool TryLoadWindow(int windowId) {
    RuntimeState& runtime = Runtime();
    if (FindLoaded(windowId))
        return true;
    const WindowDefinition* definition = FindDefinition(windowId);
    if (!definition)
        return false;
    auto owned = std::make_unique<LoadedWindow>();
    LoadedWindow& window = *owned;
    window.definition = definition;
    // The entry joins the list before the build, since WM_NCDESTROY removes it from there if the
    // build fails. Moving the unique_ptr leaves the object where it is, so window stays valid.
    runtime.windows.push_back(std::move(owned));

    ++runtime.building;
    bool built = BuildWindow(window);
    --runtime.building;
    if (!built) {
        if (window.handle) {
            DestroyWindow(window.handle);  // takes the LoadedWindow with it
        } else {
            std::erase_if(runtime.windows, [&](const auto& w) { return w.get() == &window; });
        }
        return false;
    }
    // Raised before the window is shown, so its handler can still set up the controls. Called from
    // inside another handler, this event is dropped. The handler may also unload the window, so
    // the handle is looked up afresh and window is no longer used.
    RaiseEvent(windowId, windowId, 0);
    if (HWND handle = WindowHandle(windowId)) {
        ShowWindow(handle, SW_SHOWNORMAL);
        SetForegroundWindow(handle);
    }
    return true;
}

// Like TryLoadWindow, but a failure ends the process.
void LoadWindow(int windowId) {
    if (!TryLoadWindow(windowId))
        ReportFatalError("载入启动窗口失败", 0);
}

void UnloadWindow(int windowId) {
    // The LoadedWindow is freed during this call, through WM_NCDESTROY.
    if (LoadedWindow* window = FindLoaded(windowId))
        DestroyWindow(window->handle);
}

// Moves the focus on Tab and Shift+Tab; true means the key is used up and must not be dispatched.
// Tab together with Ctrl or Alt goes its normal way.
bool HandleWindowKeys(const MSG& message) {
    if (message.message != WM_KEYDOWN || message.wParam != VK_TAB || !message.hwnd)
        return false;
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0)
        return false;
    LoadedWindow* window = LoadedOf(GetAncestor(message.hwnd, GA_ROOT));
    if (!window || !FindLoaded(window->definition->id))
        return false;

    bool backwards = GetKeyState(VK_SHIFT) < 0;
    ControlInstance* current = window->ControlContaining(GetFocus());
    // A grid gets the plain Tab itself; only Shift+Tab leaves it from here.
    if (!backwards && current && current->definition->kind == ControlKind::Grid)
        return false;
    std::vector<ControlInstance*> order = TabOrder(*window);
    if (order.empty())
        return true;
    auto at = std::find(order.begin(), order.end(), current);
    size_t next = 0;
    // The focus is on no tab stop, or outside the controls: start from the matching end.
    if (at == order.end()) {
        next = backwards ? order.size() - 1 : 0;
    } else {
        size_t index = static_cast<size_t>(at - order.begin());
        // Wraps at both ends. Adding the size first keeps the unsigned index from going below
        // zero: of three controls, back from 0 gives (0 + 3 - 1) % 3 = 2.
        next = backwards ? (index + order.size() - 1) % order.size() : (index + 1) % order.size();
    }
    SetFocus(order[next]->handle);
    return true;
}

void ProcessMessage(MSG& message) {
    if (HandleWindowKeys(message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void RunMessageLoop() {
    RuntimeState& runtime = Runtime();
    if (runtime.windows.empty())
        return;
    runtime.loopRunning = true;
    MSG message;
    // The list is tested first, as GetMessageW could wait forever once no window is left. It gives
    // 0 for the quit message and -1 for an error; both end the loop.
    while (!runtime.windows.empty() && GetMessageW(&message, nullptr, 0, 0) > 0) {
        ProcessMessage(message);
    }
    runtime.loopRunning = false;
}

// Calls the first handler bound to this control and event. Events raised during a build, inside
// another handler or while the program ends are dropped, not queued, so handlers never nest.
void RaiseEvent(int windowId, int controlId, int event) {
    RuntimeState& runtime = Runtime();
    if (runtime.building > 0 || runtime.inHandler || runtime.ending || runtime.failed)
        return;
    const WindowDefinition* definition = FindDefinition(windowId);
    if (!definition)
        return;
    for (const EventBinding& binding : definition->events) {
        if (binding.controlId != controlId || binding.event != event || !binding.handler)
            continue;
        runtime.inHandler = true;
        RunReportingErrors(binding.handler);
        runtime.inHandler = false;
        return;
    }
}

// Ends the process and doesn't return. Setting ending first keeps the exit routine and the closing
// windows from starting handlers.
void EndProgram(int exitCode) {
    RuntimeState& runtime = Runtime();
    runtime.ending = true;
    if (runtime.exitRoutine && !runtime.exitRoutineCalled) {
        // Marked before the call, so that an exit routine which itself ends the program isn't
        // entered twice.
        runtime.exitRoutineCalled = true;
        RunReportingErrors(runtime.exitRoutine);
    }
    while (!runtime.windows.empty()) {
        HWND handle = runtime.windows.back()->handle;
        // A destroyed window takes its own entry off the list; the entry is removed by hand only
        // when there was nothing to destroy or that failed, so each round shortens the list.
        if (!handle || !DestroyWindow(handle))
            runtime.windows.pop_back();
    }
    FlushClipboardAtExit();
    // Comes after the windows and the clipboard, whose work may still need OLE.
    OleUninitialize();
    ExitProcess(static_cast<UINT>(exitCode));
}

// A code of 0 and an empty message each leave out their line.
std::wstring FatalErrorText(std::string_view message, int code) {
    std::wstring text = L"运行时出错!\r\n\r\n";
    if (code != 0)
        text += L"错误代码：" + std::to_wstring(code) + L"\r\n\r\n";
    if (!message.empty())
        text += L"错误信息：" + Utf8ToWide(message) + L"\r\n";
    return text;
}

// Shows the error and ends the process without the exit routine. The message box pumps messages of
// its own, so failed is set before it to keep handlers from running meanwhile.
void ReportFatalError(std::string_view message, int code) {
    RuntimeState& runtime = Runtime();
    runtime.failed = true;
    MessageBoxW(nullptr, FatalErrorText(message, code).c_str(), L"错误",
                MB_OK | MB_ICONSTOP | MB_TASKMODAL);
    for (auto& window : runtime.windows) {
        // With the pointer cleared, WM_NCDESTROY finds no entry to erase; otherwise it would
        // shrink the list this loop is walking.
        SetWindowLongPtrW(window->handle, GWLP_USERDATA, 0);
        DestroyWindow(window->handle);
    }
    ExitProcess(static_cast<UINT>(-1));
}

void FatalRuntimeError(int code) {
    // Codes other than 1 and 2 have no message, so the box shows the code alone.
    const char* message = "";
    if (code == 1)
        message = "数组成员引用下标超出定义范围";
    if (code == 2)
        message = "未得到所需要的数值型数据";
    ReportFatalError(message, code);
}

HWND WindowHandle(int windowId) {
    LoadedWindow* window = FindLoaded(windowId);
    return window ? window->handle : nullptr;
}

// Null when the window isn't loaded, the id is unknown or the control isn't created yet.
HWND ControlHandle(int windowId, int controlId) {
    LoadedWindow* window = FindLoaded(windowId);
    ControlInstance* control = window ? window->Control(controlId) : nullptr;
    return control ? control->handle : nullptr;
}

// Null also for a control that is no grid. The grid belongs to the loaded window, so the pointer
// is good only until that window is destroyed.
Grid* ControlGrid(int windowId, int controlId) {
    LoadedWindow* window = FindLoaded(windowId);
    ControlInstance* control = window ? window->Control(controlId) : nullptr;
    return control ? control->grid.get() : nullptr;
}
