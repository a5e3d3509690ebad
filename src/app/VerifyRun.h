#pragma once

#include <string>
#include <vector>

// `turtle-pet --headless --verify-run FILE`: plays a run's proof again, with no window, sound,
// cloud or drawing, from its seed, in its look and with its input for its frames, and says in one
// line on standard output whether the replay ends with the score and coins the proof claims.
// Exit status: 0 it does, 3 it does not, 4 the file is no proof this game can play, 5 the proof
// is of another version or kind of the game.
class VerifyRun {
public:
    static constexpr int kOk = 0, kMismatch = 3, kMalformed = 4, kUnknownVersion = 5;

    // Takes "--verify-run FILE" out of `args`: true when it was there (`file` then names it).
    static bool Take(std::vector<std::string>& args, std::string& file);
    // Reads the proof and gets the launch ready to replay it: `args` gain the scene, the frames
    // and the input. Returns -1 when the replay is to run, or the exit status of a proof refused
    // (its line already printed).
    int Prepare(const std::string& file, std::vector<std::string>& args);
    // After the replay ran with `status`: prints the verdict and returns the exit status.
    int Verdict(int status) const;

    static std::string FormatScore(float score);
};
