/*
 * Translates SDL key-downs through two stateless lookups, one giving the game's key string and the
 * other a replay's action, both going by the key's symbol under the current layout.
 */
#include "backends/sdl/sdl_keys.h"

#include "platform/keyboard.h"

namespace kelvane {

// Modifiers count only for letters: Ctrl+Up or Shift+Up gives the same string as Up.
std::string KeyOfKeyDown(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_ESCAPE:
      return keys::kEscape;
    case SDLK_BACKSPACE:
      return keys::kBackspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return keys::kEnter;
    case SDLK_TAB:
      return keys::kTab;
    case SDLK_UP:
      return keys::Up();
    case SDLK_DOWN:
      return keys::Down();
    case SDLK_LEFT:
      return keys::Left();
    case SDLK_RIGHT:
      return keys::Right();
    case SDLK_HOME:
      return keys::Home();
    case SDLK_END:
      return keys::End();
    case SDLK_PAGEUP:
      return keys::PageUp();
    case SDLK_PAGEDOWN:
      return keys::PageDown();
    case SDLK_INSERT:
      return keys::Insert();
    case SDLK_DELETE:
      return keys::Delete();
    default:
      break;
  }
  // SDL numbers F1 to F10 consecutively, so F3, two past F1, becomes Function(3); F11 and F12 end
  // up as "".
  if (key.sym >= SDLK_F1 && key.sym <= SDLK_F10) {
    return keys::Function(static_cast<int>(key.sym - SDLK_F1) + 1);
  }
  // Ctrl+letter gives codes 1..26 (with AltGr, which is Ctrl+Alt, it is a typed character).
  if ((key.mod & KMOD_CTRL) != 0 && (key.mod & KMOD_ALT) == 0 && key.sym >= SDLK_a &&
      key.sym <= SDLK_z) {
    // The symbol is the lower-case letter even with Shift held, so Ctrl+C is 'A' + 2, passed on as
    // 'C'.
    return keys::Ctrl(static_cast<char>('A' + (key.sym - SDLK_a)));
  }
  return "";
}

ReplayAction ReplayActionOfKey(const SDL_Keysym& key) {
  // Shift leaves the symbol unchanged, so only this flag tells + from = on a shared key.
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  switch (key.sym) {
    case SDLK_SPACE:
    case SDLK_F9:
    case SDLK_PAUSE:
      return ReplayAction::kTogglePause;
    case SDLK_RIGHT:
      return ReplayAction::kStep;
    case SDLK_PLUS:
    case SDLK_KP_PLUS:
    case SDLK_F8:
      return ReplayAction::kFaster;
    case SDLK_EQUALS:  // the + of most keyboards is a shifted =
      return shift ? ReplayAction::kFaster : ReplayAction::kNone;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
    case SDLK_F7:
      return ReplayAction::kSlower;
    case SDLK_ESCAPE:
      return ReplayAction::kQuit;
    default:
      return ReplayAction::kNone;
  }
}

}  // namespace kelvane
