#pragma once
// What the player's health asks of the character it belongs to: the
// character's own steps when it dies and when it comes back. The health sits
// below the character in the folder order, so it reaches the character
// through this interface, which the character implements.

namespace game {

class PlayerLife {
public:
    // Health reached 0: the character stops and the respawn panel shows.
    virtual void Dead() = 0;

protected:
    ~PlayerLife() = default;
};

}  // namespace game
