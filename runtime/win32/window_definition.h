// The design-time description of a window and its controls, as the window builder reads it.
// Plain data: the tool writes its windows as tables of these.
#pragma once

#include <cstdint>
#include <span>

#include "runtime/grid.h"

enum class ControlKind : uint8_t { SuperButton, CheckBox, EditBox, Label, GroupBox, Grid };

// 0xRRGGBB, or the system's button face looked up whenever it is drawn.
using Colour = uint32_t;
inline constexpr Colour kButtonFace = 0xFF000000;

struct ButtonColours {
    Colour foregroundOut = 0x000000;
    Colour backgroundOut = kButtonFace;
    Colour foregroundIn = 0x000000;
    Colour backgroundIn = kButtonFace;
    Colour foregroundFocus = 0x000000;
    Colour backgroundFocus = kButtonFace;
};

struct ControlDefinition {
    int id = 0;
    ControlKind kind = ControlKind::Label;
    int parentId = 0;  // the window's own id, or the id of a group box
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    const char* text = "";  // UTF-8
    Colour textColour = 0x000000;
    Colour background = kButtonFace;
    bool tabStop = false;
    bool disabled = false;
    bool checked = false;  // check boxes
    int stacking = 1;      // among siblings: 1 lies on top
    int tabIndex = 0;      // equal numbers go by definition order, last first
    ButtonColours button = {};
    GridDesign grid = {};
};

using EventHandler = void (*)();

// The window's own events carry the window's id as controlId.
struct EventBinding {
    int controlId = 0;
    int event = 0;
    EventHandler handler = nullptr;  // none: the binding counts as absent
};

struct WindowDefinition {
    int id = 0;
    const char* caption = "";  // UTF-8
    int left = 0;
    int top = 0;
    int width = 0;  // outer size, frame and caption included
    int height = 0;
    bool centred = true;
    std::span<const ControlDefinition> controls = {};
    std::span<const EventBinding> events = {};
};

using WindowDefinitionSet = std::span<const WindowDefinition>;
