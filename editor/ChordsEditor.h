#pragma once

#include "KeysToHost.h"
#include "PaintCache.h"

#include "engine/ChordsProcessor.h"
#include "ui/AnimatedButtons.h"
#include "ui/Palette.h"
#include "ui/SegmentedSelector.h"
#include "ui/TransportButton.h"
#include "ui/Walkthrough.h"
#include "ui/WebLink.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

/** The main window. Its views are passive: the editor writes their public
    members and asks for a repaint, and they report the player's actions only
    through their callbacks. The engine never calls the window: a 33 ms timer
    polls what it publishes and repaints only what changed.

    Members are public, like the processor's and the views', so that the
    window can be driven and read back as a player would see it. */
class ChordsEditor : public juce::AudioProcessorEditor,
                     public juce::Timer
{
public:
    explicit ChordsEditor (ChordsProcessor& processor);
    ~ChordsEditor() override;

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;
    void parentHierarchyChanged() override;
    void timerCallback() override;

    // Construction and layout.
    void layoutControls();
    void fitCardFonts();

    // What the controls, the cards and the history do.
    void rollAndFlash();
    void showMainMenu();

    // The guided walkthrough: the steps a text gives, one overlay per start,
    // and the offer on the application's first run.
    std::vector<ui::TourStep> walkthroughSteps (const juce::String& text);
    void startWalkthrough();
    void postFirstRunWalkthrough();

    /** Hands a key to the walkthrough open over the window, if any, as its
        focus would; true when the walkthrough took it. The shortcuts ask it
        first, wherever the focus went while the lesson was open. */
    bool passKeyToWalkthrough (const juce::KeyPress& key);

    // Following the processor.
    void refreshFromProcessor();
    void setEarMode (bool on);
    void updateAutoDimming();
    void populateOutputMenu();

    // The plate's face.
    void paintPlate (juce::Graphics& g);

    /** Whether the plate and its views keep pictures of what does not change
        between paints (the window keeps them; without them everything is drawn
        afresh on every paint). */
    void keepPictures (bool keep);

    /** Repaints the line where the plate spells the sounding chord. */
    void repaintReadout();

    /** The chord that sounds now: false unless the loop plays a chord of the
        shown series (the held one while a switch waits). */
    static bool getSoundingChord (const ChordsProcessor& processor, Chord& chord);

    /** Names side by side from startX on the row's line, each in its own cell
        in the graphics' current font, coloured by colourOf (index). */
    static void drawNoteReadout (juce::Graphics& g, const juce::StringArray& names, juce::Rectangle<int> row,
                                 float startX, const std::function<juce::Colour (int)>& colourOf);

    //==============================================================================
    /** The keyboard of the notes the engine is sounding, in the MONITOR section. */
    class MonitorStrip : public juce::Component
    {
    public:
        explicit MonitorStrip (ChordsProcessor& processor);

        void paint (juce::Graphics& g) override;

        ChordsProcessor* processor;

        /** Ear workout mode: no lit keys, and a dark cover over the keyboard. */
        bool covered = false;

        /** Where the strip keeps what does not change between paints (the
            window's cache); without one it draws everything afresh. */
        PaintCache* paintCache = nullptr;

        /** The strip's body is opaque inside corners of this radius. */
        static constexpr float cornerRadius = 8.0f;
    };

    //==============================================================================
    /** One tile of the card row: a chord's name, its progress while it sounds,
        its pin, and in ear workout mode an eye in place of the name. */
    class ChordCard : public juce::Component
    {
    public:
        ChordCard() = default;
        ~ChordCard() override;

        void mouseUp (const juce::MouseEvent& event) override;
        void paint (juce::Graphics& g) override;

        /** Where the pin indicator sits and answers clicks. */
        juce::Rectangle<float> getPinArea() const;

        /** Where a click reveals a hidden name: centred, scaled by fontSize. */
        juce::Rectangle<float> getRevealArea() const;

        /** Where the progress bar and its glow can draw: a step of the bar
            repaints this strip alone. */
        juce::Rectangle<int> getProgressBarArea() const;

        /** Where the body is wholly opaque, at a number of device pixels per unit. */
        juce::RectangleList<int> getOpaqueBody (float pixelsPerUnit) const;

        /** What the card shows, to tell what a change of its members touched. */
        struct Look
        {
            juce::String name;
            float fontSize;
            bool current, pendingSwap, pinned, earHidden;
            float progress;
        };

        Look getLook() const;

        /** Where the name (or the eye) and its glow can draw in a look. */
        juce::Rectangle<int> getNameArea (const Look& look) const;

        /** Repaints the parts that look different from before: the name's
            rows, the ring along the edges, the progress strip and the pin. */
        void repaintChangesSince (const Look& before);

        juce::String name;
        float fontSize = 40.0f;
        bool current = false;
        bool clickable = false;
        bool pendingSwap = false;
        bool pinned = false;
        bool earHidden = false;
        float progress = 0.0f;
        std::function<void()> onClick;
        std::function<void()> onPin;
        std::function<void()> onReveal;

        /** Where the card keeps its body, the same from paint to paint (the
            window's cache); without one it draws it afresh. */
        PaintCache* paintCache = nullptr;

        /** The card's body is opaque inside corners of this radius. */
        static constexpr float cornerRadius = 10.0f;
    };

    //==============================================================================
    /** Earlier rolls as a row of chord-name groups, the newest at the right edge,
        scrolled by dragging, the wheel or two arrow keys, picked by a click. */
    class HistoryTicker : public juce::Component
    {
    public:
        explicit HistoryTicker (ChordsProcessor& processor);
        ~HistoryTicker() override;

        void mouseMove (const juce::MouseEvent& event) override;
        void mouseExit (const juce::MouseEvent& event) override;
        void mouseDown (const juce::MouseEvent& event) override;
        void mouseDrag (const juce::MouseEvent& event) override;
        void mouseUp (const juce::MouseEvent& event) override;
        void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
        void paint (juce::Graphics& g) override;

        /** Moves the row by dx (positive toward older rolls), within 0..maxScroll. */
        void scrollBy (float dx);

        /** The history index of the group the last paint placed under point, or -1. */
        int hitTest (juce::Point<float> point) const;
        using juce::Component::hitTest;

        /** A group as the last paint placed it. */
        struct HitArea
        {
            juce::Rectangle<float> area;
            int index = -1;
        };

        ChordsProcessor* processor;
        std::function<void (int)> onPick;
        float scroll = 0.0f;
        float maxScroll = 0.0f;
        float scrollAtDown = 0.0f;
        int downX = 0;
        int hovered = -1;
        std::vector<HitArea> hitAreas;
        juce::Rectangle<float> leftArrowArea;
        juce::Rectangle<float> rightArrowArea;
    };

    //==============================================================================
    /** The window's face: the full-size parent of every control and view. */
    class PlateView : public juce::Component
    {
    public:
        explicit PlateView (ChordsEditor& owner);

        void paint (juce::Graphics& g) override;

        ChordsEditor& owner;

        /** Where the plate keeps what does not change between paints; without
            one it draws everything afresh. */
        PaintCache* paintCache = nullptr;
    };

    //==============================================================================
    ChordsProcessor& processor;
    const bool isStandalone;
    int lastChangeCounter = -1;
    juce::Image logo;

    ui::TransportButton transportButton { "transport" };
    juce::TextButton menuButton;
    juce::TextButton rollButton { "Roll" };
    juce::TextButton panicButton { "Panic" };
    ui::AnimatedButton freezeButton { "Freeze" };
    ui::AnimatedButton clickButton { "Click" };
    ui::AnimatedButton autoButton { "Auto" };
    juce::Slider bpmSlider { "bpm" };
    ui::AnimatedToggle simplifyToggle { "Simplify" };
    ui::AnimatedToggle susToggle { "Add sus" };
    ui::AnimatedToggle smoothToggle { "Smooth" };
    ui::AnimatedToggle bassToggle { "Add bass note" };
    juce::Slider clickVolKnob;
    ui::WebLink routingHelpLink;
    ui::SegmentedSelector lengthSelector { { "1", "2", "3", "4", "5", "6", "7", "8" }, ui::palette::text };
    ui::SegmentedSelector chordTypeSelector { { "triads", "7ths", "9ths" }, ui::palette::text };
    ui::SegmentedSelector everySelector { { "1", "2", "4" }, ui::palette::accent };
    ui::SegmentedSelector barsSelector { { "1", "2", "4" }, ui::palette::text };
    ui::SegmentedSelector octaveSelector { { "2", "3", "4" }, ui::palette::text };
    ui::SegmentedSelector voicingSelector { { "close", "open" }, ui::palette::text };
    juce::ComboBox outputBox;
    juce::Slider levelKnob;
    juce::Slider velocityKnob;

    /** The MIDI outputs the OUT menu last listed: item 100 + i is entry i. */
    juce::Array<juce::MidiDeviceInfo> midiOutputs;

    /** What the views keep between paints (the cards' bodies, the keyboard,
        their glows); it outlives them. */
    PaintCache paintCache;

    /** What the plate keeps: its face at the window's size, and the blurred
        glows of buttons and cards. */
    PaintCache plateCache;

    /** The controls' pictures over the plate. */
    PaintCache controlPictures;

    HistoryTicker historyTicker;
    MonitorStrip monitorStrip;
    juce::OwnedArray<ChordCard> cards;

    /** Ear workout mode: card i's name was revealed while it read revealedNames[i]. */
    bool revealed[8] {};
    juce::String revealedNames[8];

    PlateView plate;

    /** The window's bounds when its scratch images were last dropped. */
    juce::Rectangle<int> scratchBounds;

    // Section rectangles in the plate's coordinates, set by the layout.
    juce::Rectangle<int> chordsArea, loopArea, monitorArea, historyArea;
    juce::Rectangle<int> meterArea;
    float meterLevel = 0.0f;

    // What the timer saw last, so that each poll acts only on a change.
    bool lastBuiltInSound = true;
    bool lastPlaying = false;
    bool lastSwitching = false;
    bool lastAutoRoll = false;
    float rollFlash = 0.0f;
    int lastRollCounter = 0;
    int lastSwitchCounter = 0;
    juce::uint64 lastNotesHigh = 0, lastNotesLow = 0;
    int midiPollCountdown = midiPollTicks;
    juce::String lastOutputName;   // the output the OUT menu was last filled for

    /** The MIDI output list is fetched every this many ticks (about 3 s). */
    static constexpr int midiPollTicks = 90;

    /** Repaints of the plate around a lit button reach this far, so that the
        glow the plate draws around it follows the light. */
    static constexpr int buttonGlowReach = 18;

    /** The caches' budgets, in bytes per pixel of the window on the display:
        room for all that a paint keeps at any size and display scale (with
        pictures of 4 bytes a pixel where the window's pixels are so laid out,
        as on Windows, the plate takes up to 5, the controls' pictures up to
        4, the views' up to 7 where the cards lie at eight offsets within a
        pixel), and for what a resize leaves behind until the next pictures
        push it out. */
    static constexpr size_t plateBytesPerPixel = 7, viewBytesPerPixel = 9, controlBytesPerPixel = 6;

    /** Sets each cache's budget for the window's pixels on g's display. */
    void fitCacheBudgets (juce::Graphics& g);

    /** The product's name on the maker's web server: its pages and its update entry. */
    static constexpr const char* productSlug = "harmonaut";

private:
    /** The standalone's window keeps a newly gained keyboard focus for itself
        (or gives it to its Options button), out of the editor's reach: keys
        that arrive there come to the editor through this listener. */
    struct WindowKeys : public juce::KeyListener
    {
        explicit WindowKeys (ChordsEditor& e) : editor (e) {}
        bool keyPressed (const juce::KeyPress& key, juce::Component*) override
        {
            return editor.keyPressed (key);
        }
        ChordsEditor& editor;
    };

    WindowKeys windowKeys { *this };
    juce::Component::SafePointer<juce::Component> shellWindow;

   #if JUCE_LINUX
    /** In a host, every key typed in the window goes on to the host's window. */
    std::unique_ptr<KeysToHost> keysToHost;
   #endif

    void repaintPlateAround (const juce::Component& component, int reach);
    void repaintCardChanges (ChordCard& card, const ChordCard::Look& before);
    juce::Rectangle<int> getReadoutRow() const;
    juce::Rectangle<int> getStatusArea() const;

    /** Where every view and section lies, hidden views as empty rectangles. */
    std::vector<juce::Rectangle<int>> getLayout() const;
    void connectHandlers();
    void connectCard (ChordCard& card, int slot);
    void pickFromHistory (int index);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordsEditor)
};

/** The walkthrough's lesson: one paragraph per step, separated by an empty line. */
extern const juce::String walkthroughText;

/** A text's paragraphs: lines up to an empty one, joined by spaces and trimmed.
    Runs of empty lines, and empty lines at either end, make no paragraph. */
juce::StringArray walkthroughParagraphs (const juce::String& text);
