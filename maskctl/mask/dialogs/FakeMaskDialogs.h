/*
 * Stands in for the real dialogs so that a test can run the calling code without a window. A test
 * fills the answer queues beforehand; each show call first records its argument, then takes the
 * front answer of its own queue through next. The queues are independent, so answers need ordering
 * only within one kind.
 */
#pragma once

#include "maskctl/mask/dialogs/IMaskDialogs.h"

#include <deque>
#include <utility>
#include <vector>

namespace zarp::mask {

/// Dialogs for tests: each call records its request and answers with the
/// next queued result of its kind, or, with none queued, as if the user had
/// cancelled (the calendar gives its text back unchanged).
class FakeMaskDialogs : public IMaskDialogs {
public:
    std::deque<SonderzeichenResult> sonderzeichenAnswers;
    std::deque<QString> lagetoleranzAnswers;
    std::deque<PresetResult> presetAnswers;
    std::deque<SortResult> sortAnswers;
    std::deque<WinkelmassResult> winkelmassAnswers;
    std::deque<QString> kalenderAnswers;

    // Requests are stored as copies in call order, so a test can check them after the caller's own
    // objects are gone.
    std::vector<SonderzeichenRequest> sonderzeichenSeen;
    int lagetoleranzCalls = 0;
    std::vector<PresetRequest> presetSeen;
    std::vector<SortRequest> sortSeen;
    std::vector<QString> winkelmassSeen;
    std::vector<std::pair<QString, std::optional<QPoint>>> kalenderSeen;

    SonderzeichenResult showSonderzeichen(const SonderzeichenRequest& request) override
    {
        sonderzeichenSeen.push_back(request);
        // The fallback carries the request's text, as QtMaskDialogs also does on cancel.
        return next(sonderzeichenAnswers, SonderzeichenResult{true, request.text});
    }
    QString showLagetoleranz() override
    {
        ++lagetoleranzCalls;
        return next(lagetoleranzAnswers, QString());
    }
    PresetResult showPreset(const PresetRequest& request) override
    {
        presetSeen.push_back(request);
        return next(presetAnswers, PresetResult{});
    }
    SortResult showSort(const SortRequest& request) override
    {
        sortSeen.push_back(request);
        return next(sortAnswers, SortResult{});
    }
    WinkelmassResult showWinkelmass(const QString& merkmalsNr) override
    {
        winkelmassSeen.push_back(merkmalsNr);
        // Cancel is -1 here; a default WinkelmassResult would hold 0, which means the close box.
        return next(winkelmassAnswers, WinkelmassResult{-1, {}});
    }
    QString showKalender(const QString& datum, std::optional<QPoint> at) override
    {
        kalenderSeen.emplace_back(datum, at);
        return next(kalenderAnswers, datum);
    }

private:
    // The fallback is built by the caller even when an answer is queued. T must match the queue's
    // element type exactly, hence the explicit QString() and SortResult{} arguments.
    template <class T>
    static T next(std::deque<T>& queue, T otherwise)
    {
        if (queue.empty())
            return otherwise;
        // The value is moved out before pop_front destroys the element it came from.
        T value = std::move(queue.front());
        queue.pop_front();
        return value;
    }
};

}  // namespace zarp::mask
