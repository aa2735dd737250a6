#pragma once

#include "engine/TransportRig.h"
#include "editor/ChordsEditor.h"
#include "ui/ComponentTesting.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace testing_editor
{
    /** A window system that draws nothing and remembers every area it was asked
        to repaint, so a test sees exactly what a tick invalidated. */
    class RecordingPeer : public juce::ComponentPeer
    {
    public:
        RecordingPeer (juce::Component& window, std::vector<juce::Rectangle<int>>& repainted)
            : juce::ComponentPeer (window, 0), areas (repainted)
        {
        }

        using juce::ComponentPeer::localToGlobal;
        using juce::ComponentPeer::globalToLocal;

        void repaint (const juce::Rectangle<int>& area) override      { areas.push_back (area); }

        void* getNativeHandle() const override                          { return nullptr; }
        void setVisible (bool) override                                 {}
        void setTitle (const juce::String&) override                    {}
        void setBounds (const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
        juce::Rectangle<int> getBounds() const override                 { return bounds; }
        juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
        juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
        void setMinimised (bool) override                               {}
        bool isMinimised() const override                               { return false; }
        void setFullScreen (bool) override                              {}
        bool isFullScreen() const override                              { return false; }
        void setIcon (const juce::Image&) override                      {}
        bool contains (juce::Point<int> p, bool) const override         { return bounds.withZeroOrigin().contains (p); }
        OptionalBorderSize getFrameSizeIfPresent() const override       { return {}; }
        juce::BorderSize<int> getFrameSize() const override             { return {}; }
        bool setAlwaysOnTop (bool) override                             { return false; }
        void toFront (bool) override                                    {}
        void toBehind (juce::ComponentPeer*) override                   {}
        bool isFocused() const override                                 { return true; }
        void grabFocus() override                                       {}
        void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}
        void performAnyPendingRepaintsNow() override                    {}
        void setAlpha (float) override                                  {}
        juce::StringArray getAvailableRenderingEngines() override       { return {}; }

    private:
        std::vector<juce::Rectangle<int>>& areas;
        juce::Rectangle<int> bounds;
    };

    /** A desktop window of the recording kind holding one component at its origin. */
    class RecordingWindow : public juce::Component
    {
    public:
        explicit RecordingWindow (juce::Component& content)
        {
            setBounds (content.getLocalBounds());
            addAndMakeVisible (content);
            addToDesktop (0);
            setVisible (true);
        }

        ~RecordingWindow() override { removeFromDesktop(); }

        juce::ComponentPeer* createNewPeer (int, void*) override { return new RecordingPeer (*this, repainted); }

        /** Whether exactly this area (as far as it lies in the window) was
            repainted since the last clear. */
        bool wasRepainted (juce::Rectangle<int> area) const
        {
            const auto clipped = area.getIntersection (getLocalBounds());
            return std::find (repainted.begin(), repainted.end(), clipped) != repainted.end();
        }

        std::vector<juce::Rectangle<int>> repainted;
    };

    /** A click in the middle of a component. */
    inline void clickCentre (juce::Component& component)
    {
        testing_ui::click (component, component.getLocalBounds().getCentre().toFloat());
    }

    /** The window on a real processor that plays real audio blocks: the engine's
        transport rig, in the standalone or as a plug-in under a host's clock. */
    struct EditorRig
    {
        explicit EditorRig (TransportRig::Wrapper wrapper = TransportRig::Wrapper::standalone,
                            const std::vector<Chord>& chords = fourChords())
            : rig (wrapper)
        {
            auto& p = processor();
            p.autoRoll = false;
            p.bpm = 300.0f;
            rig.hostBpm = 300.0;
            rig.setSeries (chords);
            editor = std::make_unique<ChordsEditor> (p);
            window = std::make_unique<RecordingWindow> (*editor);
        }

        ~EditorRig() { closeEditor(); }

        /** Closes the window as a host does; the processor stays. */
        void closeEditor()
        {
            window.reset();

            if (editor != nullptr)
                processor().editorBeingDeleted (editor.get());

            editor.reset();
        }

        ChordsProcessor& processor() { return *rig.processor; }

        /** One poll of the window, as its 33 ms timer makes it. */
        void tick (int times = 1)
        {
            for (int i = 0; i < times; ++i)
                editor->timerCallback();
        }

        /** Renders audio until the processor starts another chord (a bar at 300 BPM). */
        void playToNextChord()
        {
            const auto before = processor().currentChordIndex.load();

            for (int block = 0; block < 200 && processor().currentChordIndex == before; ++block)
                rig.render (512);
        }

        void play()
        {
            rig.hostPlaying = true;
            clickCentre (editor->transportButton);
            rig.render (512);
        }

        juce::StringArray cardNames() const
        {
            juce::StringArray names;

            for (auto* card : editor->cards)
                if (card->isVisible())
                    names.add (card->name);

            return names;
        }

        static juce::StringArray namesOf (const std::vector<Chord>& chords)
        {
            juce::StringArray names;

            for (const auto& chord : chords)
                names.add (chordName (chord));

            return names;
        }

        TransportRig rig;
        std::unique_ptr<ChordsEditor> editor;
        std::unique_ptr<RecordingWindow> window;
    };

    /** The window as its peer shows it at a display scale: each repaint the
        window asked for, widened to whole pixels of the display, is painted
        over what the earlier ones left, and nothing else. */
    struct ShownWindow
    {
        ShownWindow (EditorRig& r, float displayScale)
            : rig (r), scale (displayScale), image (makeImage())
        {
            rig.window->repainted.clear();
            paint (image);
        }

        void paintRepaints()
        {
            juce::RectangleList<int> asked;

            for (const auto& area : rig.window->repainted)
                asked.add ((area.toFloat() * scale).getSmallestIntegerContainer());

            rig.window->repainted.clear();

            if (asked.isEmpty())
                return;

            for (const auto& area : asked)
                image.clear (area);

            juce::Graphics g (image);
            g.reduceClipRegion (asked);
            g.addTransform (juce::AffineTransform::scale (scale));
            rig.window->paintEntireComponent (g, true);
        }

        /** The window drawn afresh from the engine and the views' members, kept pictures aside. */
        juce::Image afresh()
        {
            auto& editor = *rig.editor;
            editor.keepPictures (false);
            auto fresh = makeImage();
            paint (fresh);

            // Putting the pictures back asks for repaints that a stale spot would hide behind.
            editor.keepPictures (true);
            rig.window->repainted.clear();
            return fresh;
        }

        juce::Image makeImage() const
        {
            return { juce::Image::ARGB, juce::roundToInt ((float) rig.editor->getWidth() * scale),
                     juce::roundToInt ((float) rig.editor->getHeight() * scale), true, juce::SoftwareImageType() };
        }

        void paint (juce::Image& into)
        {
            juce::Graphics g (into);
            g.addTransform (juce::AffineTransform::scale (scale));
            rig.window->paintEntireComponent (g, true);
        }

        EditorRig& rig;
        const float scale;
        juce::Image image;
    };

    /** Eight chords of every quality, sevenths and ninths among them: the
        widest row of cards a player sees. */
    inline std::vector<Chord> eightChords()
    {
        return { { "C", 0, 2, false }, { "A", 1, 1, false }, { "F", 0, 2, true }, { "G", 0, 1, true },
                 { "E", 1, 1, false }, { "Ab", 3, 2, false }, { "Db", 5, 1, false }, { "B", 2, 3, false } };
    }

    inline juce::KeyPress key (int code, int modifiers = 0, juce::juce_wchar character = 0)
    {
        return juce::KeyPress (code, juce::ModifierKeys (modifiers), character);
    }
}
