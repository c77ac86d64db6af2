/*
 * Translates SDL events into the engine's key, pointer and touch input and into requests to the
 * window such as quit or pause. Handle passes keys straight to Input, but only stores the pointer,
 * its press changes and the fingers until Flush hands them over. SetSurface supplies the size and
 * scale by which positions become pixels counted from the bottom left, so it has to be current
 * before pointer events are handled.
 */
#include "apps/islet/window/input_bridge.h"

#include <SDL.h>

#include <algorithm>

namespace islet::window {

// An empty result means the key has no name here, and Handle then ignores it.
std::string KeyName(int sdlKeycode) {
    switch (sdlKeycode) {
        case SDLK_LEFT: return "Left";
        case SDLK_RIGHT: return "Right";
        case SDLK_UP: return "Up";
        case SDLK_DOWN: return "Down";
        case SDLK_SPACE: return "Space";
        case SDLK_ESCAPE: return "Escape";
        case SDLK_RETURN: return "Return";
        case SDLK_TAB: return "Tab";
        case SDLK_BACKSPACE: return "Backspace";
        case SDLK_LSHIFT: case SDLK_RSHIFT: return "Shift";
        case SDLK_LCTRL: case SDLK_RCTRL: return "Control";
        default: break;
    }
    // SDL's letter keycodes are the lower-case characters in order, so SDLK_d is 3 past SDLK_a and
    // gives "D".
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) return std::string(1, static_cast<char>('A' + (sdlKeycode - SDLK_a)));
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) return std::string(1, static_cast<char>('0' + (sdlKeycode - SDLK_0)));
    if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12) return "F" + std::to_string(1 + (sdlKeycode - SDLK_F1));
    return {};
}

// Flips y so that the top row becomes the highest: at scale 2 and height 600, window y 10 gives
// 600 - 1 - 20 = 579.
Vec2 ToEnginePixels(float windowX, float windowY, float scaleX, float scaleY, int drawableHeight) {
    return {windowX * scaleX, static_cast<float>(drawableHeight) - 1 - windowY * scaleY};
}

// The inverse of ToEnginePixels: 579 gives (600 - 1 - 579) / 2 = 10. Neither scale may be zero.
Vec2 ToWindowPoint(const Vec2& pixels, float scaleX, float scaleY, int drawableHeight) {
    return {pixels.x / scaleX, (static_cast<float>(drawableHeight) - 1 - pixels.y) / scaleY};
}

void InputBridge::SetSurface(int width, int height, float scaleX, float scaleY) {
    // Held at 1 or more, so the screen size given to Input is never zero.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    scaleX_ = scaleX;
    scaleY_ = scaleY;
}

// Requests are only raised here, never cleared, so they add up over several events until the
// caller resets them.
void InputBridge::Handle(const SDL_Event& event, bool uiCapturesPointer, Input& input, WindowRequests& requests) {
    switch (event.type) {
        case SDL_QUIT: requests.quit = true; break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED)
                requests.resized = true;
            // Losing focus only pauses; minimising also marks the window as away.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                requests.pause = true;
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) requests.away = true;
            if (event.window.event == SDL_WINDOWEVENT_RESTORED) requests.back = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            requests.pause = true;
            requests.away = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND: requests.back = true; break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key thus counts as a single press, however often the system repeats it.
            if (event.key.repeat) break;
            std::string name = KeyName(event.key.keysym.sym);
            if (name.empty()) break;
            if (event.type == SDL_KEYDOWN) {
                input.PressKey(name);
                if (name == "Escape") requests.togglePause = true;
                if (name == "F1") requests.toggleDebug = true;
            } else {
                input.ReleaseKey(name);
            }
            break;
        }
        // SDL also reports each finger as a mouse: the finger events carry it already, and a second copy
        // would tap a button twice (a switch pressed by one finger would switch back at once).
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            pointer_ = ToEnginePixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), scaleX_,
                                      scaleY_, height_);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) break;
            pointer_ = ToEnginePixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y), scaleX_,
                                      scaleY_, height_);
            // The position is already updated; only the press is withheld from the game.
            if (uiCapturesPointer) break;
            QueuePressed(true);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) break;
            pointer_ = ToEnginePixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y), scaleX_,
                                      scaleY_, height_);
            // Queued even while the interface has the pointer, so a press begun in the game and
            // let go over a panel still ends. Without a press before it, QueuePressed drops it.
            QueuePressed(false);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int id = static_cast<int>(event.tfinger.fingerId);
            // SDL gives finger positions from 0 to 1 with y down, so y 0.25 on a height of 600
            // becomes 450.
            Vec2 at{event.tfinger.x * static_cast<float>(width_), (1 - event.tfinger.y) * static_cast<float>(height_)};
            auto it = std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
            if (event.type == SDL_FINGERDOWN) {
                // A finger that lands on the interface is never listed, so its later moves and its
                // lift find no entry and change nothing.
                if (uiCapturesPointer) break;
                if (it == touches_.end()) touches_.push_back(Touch{id, at, Touch::Phase::Began});
            } else if (it != touches_.end()) {
                it->position = at;
                if (event.type == SDL_FINGERUP) {
                    it->phase = Touch::Phase::Ended;
                } else if (it->phase != Touch::Phase::Began) {
                    it->phase = Touch::Phase::Moved;
                }
            }
            touchesChanged_ = true;
            break;
        }
        default: break;
    }
}

void InputBridge::QueuePressed(bool pressed) {
    // Compared with the newest queued change, or with the delivered state if none waits, so
    // repeats of the same state are not queued.
    bool last = queued_ > 0 ? queue_[queued_ - 1] : pressed_;
    if (pressed != last && queued_ < queue_.size()) queue_[queued_++] = pressed;
}

// Ends all touches and the press as if they had been lifted; the game learns of it through Flush.
void InputBridge::LetGo() {
    for (Touch& t : touches_) {
        t.phase = Touch::Phase::Ended;
        touchesChanged_ = true;
    }
    QueuePressed(false);
}

void InputBridge::Flush(Input& input) {
    input.SetScreenSize(width_, height_);
    // One change per call: with press and release both waiting, this call delivers the press and
    // the next one the release, so a quick click is not lost.
    if (queued_ > 0) {
        pressed_ = queue_[0];
        std::copy(queue_.begin() + 1, queue_.begin() + static_cast<std::ptrdiff_t>(queued_), queue_.begin());
        --queued_;
    }
    input.SetPointer(pointer_, pressed_);
    // Sent while any touch lives, and once more after the last one ended so the game sees none.
    if (touchesChanged_ || !touches_.empty() || sentTouches_) {
        input.SetTouches(touches_);
        sentTouches_ = !touches_.empty();
        touchesChanged_ = false;
        // Erased only after being sent, so the game sees each ended touch once. The others become
        // Stationary until a new event moves them.
        std::erase_if(touches_, [](const Touch& t) { return t.phase == Touch::Phase::Ended; });
        for (Touch& t : touches_) t.phase = Touch::Phase::Stationary;
    }
}

}  // namespace islet::window
