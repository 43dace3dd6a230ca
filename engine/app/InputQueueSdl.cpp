/*
 * Takes events from SDL's queue until one has a meaning for the engine, and hands that one back as
 * an InputEvent. The helpers above next() keep no state; what lasts between calls is whether the
 * left button is held, which next() sets and clears and releasePointer() drops. Coordinates pass
 * through in SDL's own units, so placing them in the frame is left to the caller.
 */
#include "engine/app/InputQueue.h"

#include <SDL.h>

namespace engine {

namespace {

// The platform's key as the engine's; Unknown for the keys the engine does not name.
KeyCode keyCodeFor(SDL_Keycode key) {
    // The offsets in these ranges hold only while KeyCode keeps its letters and digits in unbroken
    // order, as SDL does: SDLK_c is SDLK_a + 2 and so becomes KeyCode::A + 2.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + (key - SDLK_0));
    // SDL puts the keypad's 0 after its 9, so this range starts at 1 and the 0 has its own case
    // below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit1) + (key - SDLK_KP_1));
    switch (key) {
    case SDLK_KP_0:
        return KeyCode::Digit0;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Enter;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_LEFT:
        return KeyCode::Left;
    case SDLK_RIGHT:
        return KeyCode::Right;
    case SDLK_UP:
        return KeyCode::Up;
    case SDLK_DOWN:
        return KeyCode::Down;
    default:
        return KeyCode::Unknown;
    }
}

InputEvent ofKind(InputEvent::Kind kind) {
    InputEvent event;
    event.kind = kind;
    return event;
}

InputEvent pointer(TouchPhase phase, float x, float y) {
    InputEvent event = ofKind(InputEvent::Kind::Pointer);
    event.phase = phase;
    event.x = x;
    event.y = y;
    return event;
}

std::optional<InputEvent> fromWindow(Uint8 change) {
    switch (change) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        return ofKind(InputEvent::Kind::Hidden);
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        return ofKind(InputEvent::Kind::Shown);
    // SDL reports changes of size made by the program and by the player this way;
    // SDL_WINDOWEVENT_RESIZED only accompanies some of them, and handling it too would announce
    // one resize twice.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        return ofKind(InputEvent::Kind::Resized);
    case SDL_WINDOWEVENT_MOVED:
        return ofKind(InputEvent::Kind::Moved);
    case SDL_WINDOWEVENT_CLOSE:
        return ofKind(InputEvent::Kind::Quit);
    default:
        return std::nullopt;
    }
}

// F11 and Alt+Enter switch full screen; keys held with Ctrl, Alt or the
// system key are the desktop's and reach nobody.
std::optional<InputEvent> fromKey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode code = key.keysym.sym;
    const unsigned modifiers = key.keysym.mod;
    const bool repeat = key.repeat != 0;
    const bool alt = (modifiers & KMOD_ALT) != 0;
    // Tested before the modifier filter below, which would otherwise drop Alt+Enter.
    if (code == SDLK_F11 || (alt && (code == SDLK_RETURN || code == SDLK_KP_ENTER))) {
        // A held key would otherwise flip the window back and forth with each repeat.
        if (repeat) return std::nullopt;
        return ofKind(InputEvent::Kind::FullScreenKey);
    }
    // Shift and the lock keys are not in this mask, so they do not hold a key back.
    if ((modifiers & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) return std::nullopt;
    InputEvent event = ofKind(InputEvent::Kind::Key);
    event.key = keyCodeFor(code);
    if (event.key == KeyCode::Unknown) return std::nullopt;
    event.held = KeyModifiers{(modifiers & KMOD_SHIFT) != 0};
    event.repeat = repeat;
    return event;
}

InputEvent fromWheel(const SDL_MouseWheelEvent& wheel) {
    // A flipped wheel reports its turn with the sign reversed: a preciseY of 1.5 becomes -1.5
    // here.
    const float flip = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    InputEvent event = ofKind(InputEvent::Kind::Wheel);
    event.x = static_cast<float>(wheel.mouseX);
    event.y = static_cast<float>(wheel.mouseY);
    event.wheelX = flip * wheel.preciseX;
    event.wheelY = flip * wheel.preciseY;
    return event;
}

InputEvent fromFinger(const SDL_TouchFingerEvent& finger, Uint32 type) {
    InputEvent event = ofKind(InputEvent::Kind::Finger);
    // Whatever is neither down nor motion counts as the end, so callers may pass finger events
    // only.
    event.phase = type == SDL_FINGERDOWN     ? TouchPhase::Began
                  : type == SDL_FINGERMOTION ? TouchPhase::Moved
                                             : TouchPhase::Ended;
    event.x = finger.x;
    event.y = finger.y;
    return event;
}

} // namespace

std::optional<InputEvent> InputQueue::next() {
    SDL_Event event;
    // An event without a translation does not end the loop, so an empty result means that the
    // queue is drained.
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            return ofKind(InputEvent::Kind::Quit);
        case SDL_WINDOWEVENT:
            if (auto translated = fromWindow(event.window.event)) return translated;
            break;
        case SDL_KEYDOWN:
            if (auto translated = fromKey(event.key)) return translated;
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL marks mouse events it makes from touches with this id; let through, one tap
            // would arrive as both Pointer and Finger.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                pointerDown_ = true;
                return pointer(TouchPhase::Began, static_cast<float>(event.button.x),
                               static_cast<float>(event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (pointerDown_ && event.motion.which != SDL_TOUCH_MOUSEID) {
                return pointer(TouchPhase::Moved, static_cast<float>(event.motion.x),
                               static_cast<float>(event.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // A release counts only after a press seen here, so once releasePointer() has let go,
            // the real button-up yields no second Ended.
            if (event.button.button == SDL_BUTTON_LEFT && pointerDown_ &&
                event.button.which != SDL_TOUCH_MOUSEID) {
                pointerDown_ = false;
                return pointer(TouchPhase::Ended, static_cast<float>(event.button.x),
                               static_cast<float>(event.button.y));
            }
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which != SDL_TOUCH_MOUSEID) return fromWheel(event.wheel);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return fromFinger(event.tfinger, event.type);
        default:
            break;
        }
    }
    return std::nullopt;
}

bool InputQueue::releasePointer() {
    // Read before clearing, so that a second call in a row returns false.
    const bool held = pointerDown_;
    pointerDown_ = false;
    return held;
}

} // namespace engine
