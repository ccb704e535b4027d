// The rating prompt on desktop: a dialog over the stage with the three buttons. The player's
// answer is kept in a small file of its own so that a rated version is never asked again.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/file_store.h"
#include "platform/sdl/sdl_overlay.h"
#include "platform/services.h"

namespace lk {

class DesktopRating : public RatingService, public SdlOverlay {
public:
    // `answerPath`: the file that keeps the answer (not the progress store), read at once;
    // empty keeps it in memory only.
    explicit DesktopRating(std::string answerPath);

    void create(const RatingConfig& config) override { config_ = config; }
    void reportLaunch() override { ++launches_; }
    bool ratedThisVersion() const override { return rated_; }
    // Opens the dialog (or retitles the one up).
    void prompt(const std::string& title, const std::string& message) override;
    int prompts() const override { return prompts_; }
    // "now" and "never" settle the matter for this version and are written at once; "later" only
    // closes the dialog. False, and nothing changes, when no dialog is up or the choice is unknown.
    bool answer(const std::string& choice) override;

    const RatingConfig& config() const { return config_; }
    int launches() const { return launches_; }
    bool promptOpen() const { return open_; }
    const std::string& lastTitle() const { return title_; }
    const std::string& lastMessage() const { return message_; }
    // False when the answer could not be written (it still holds for this run).
    bool saved() const { return saved_; }

    bool active() const override { return open_; }
    void draw(Renderer& r) const override;

    // The dialog's buttons in stage units: "now", "later", "never" in that order.
    static Rect buttonBox(int index);
    static Rect panelBox();
    static constexpr const char* kRatedKey = "rated";

protected:
    std::vector<Rect> buttons() const override;
    void press(int index) override;
    // The back key leaves the dialog the way "Ask Me Later" does.
    void back() override { answer("later"); }

private:
    std::string buttonText(int index) const;

    std::optional<FileStore> store_;
    RatingConfig config_;
    std::string title_, message_;
    bool rated_ = false;
    bool open_ = false;
    bool saved_ = true;
    int launches_ = 0;
    int prompts_ = 0;
};

}  // namespace lk
