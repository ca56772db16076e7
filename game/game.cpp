// The game's components register themselves with the engine as this library is linked
// whole into every program that runs the game.
