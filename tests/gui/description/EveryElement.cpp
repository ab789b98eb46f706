/*
 * Holds one large XML window description and turns it into a live window for the tests. The text
 * is written into a memory stream and parsed into an element tree on the first request, and later
 * requests get the same tree. Loading a window hands that tree to the window and then computes its
 * sizes, in that order, because the sizes come from the controls just made. A recursive search
 * finds a control in the result by its id. A text that does not parse ends in an exception, so
 * callers do not receive an empty tree.
 */
#include "EveryElement.h"

#include "data/streams/NMemoryStream.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "gui/controls/NControl.h"

#include <cstring>
#include <memory>

// The raw string lets the XML keep its quotes and line breaks unescaped; it ends at the first
// closing parenthesis followed by a quote, so no attribute or text may contain that pair. Each
// layout, control and value type has to occur at least once, or the test that compares classes
// fails. A number outside its type's starting range needs a range of its own: int16 starts at 0 to
// 100, so the value -20 comes with min="-100", and int64 needs max="100000" to hold 25000. The
// frequencylog value is a base-ten logarithm, so 3 means 1000.
const char kEveryElementDescription[] = R"(<window id="everyelement" caption="Every element" showhelp="0">
  <occupyborder x1="6" y1="6" x2="6" y2="6">
    <container id="form" clientlayout="1">
      <vertical>
        <menubar id="menubar" layoutratioy="0">
          <item text="File">
            <item text="Open..." icon="load" id="1"/>
            <item text="Save" icon="save" id="2"/>
            <item text="Recent"><item text="Project 1" id="3"/><item text="Project 2" id="4"/></item>
          </item>
          <item text="Edit">
            <item text="Copy" icon="clipboardcopy" id="5"/>
            <item text="Paste" icon="clipboardpaste" id="6"/>
          </item>
          <item text="View"><item text="Zoom in" icon="zoomin" id="7"/><item text="Zoom out" icon="zoomout" id="8"/></item>
        </menubar>
        <panel id="row1" controltype="nobackground" showhelp="0" layoutratioy="0">
          <horizontal>
            <panel id="buttons" caption="Buttons" captiontype="small" showhelp="0" layoutratiox="0">
              <grid columns="1">
                <button id="apply" text="Apply" icon="ok" defaultbutton="1"/>
                <repeaterbutton id="repeat" text="Step" icon="up"/>
                <panel id="switches" controltype="nobackground" showhelp="0">
                  <horizontal>
                    <button id="on" text="On" switchable="1" switched="1"/>
                    <button id="off" text="Off" switchable="1"/>
                  </horizontal>
                </panel>
                <checkbox id="bypass" text="Bypass" check="1"/>
                <checkbox id="partly" text="Partly" threestate="1" check="2"/>
              </grid>
              <bottom><colorselectbutton id="colour" text="Colour" color="2E86DEFF"/></bottom>
            </panel>
            <panel id="texts" caption="Texts" captiontype="small" showhelp="0">
              <grid columns="1">
                <static id="label" text="A label" icon="report"/>
                <multilinestatic id="note" minclientsizex="160"
                  text="A longer text that wraps onto further lines where it meets the edge of its panel."/>
                <edit id="name" text="Preset 1"/>
                <multilineedit id="comment" text="First line&#10;Second line" minclientsizey="40"/>
                <comboedit id="size" text="Medium">
                  <items><item text="Small"/><item text="Medium"/><item text="Large"/></items>
                </comboedit>
              </grid>
            </panel>
            <panel id="numbers" caption="Numbers" captiontype="small" showhelp="0" layoutratiox="0">
              <grid columns="4">
                <knob id="frequency"><value type="frequency" value="440"/></knob>
                <knob id="volume"><value type="volume" value="0.5"/></knob>
                <knob id="panorama"><value type="panorama" value="-0.3"/></knob>
                <knob id="pitch"><value type="pitch" value="1.5"/></knob>
                <rotator id="percents"><value type="percents" value="0.25"/></rotator>
                <rotator id="timems"><value type="timems" value="0.125"/></rotator>
                <rotator id="frequencylog"><value type="frequencylog" value="3"/></rotator>
                <rotator id="double"><value type="double" min="-1" max="1" value="0.5" format="{0.2}"/></rotator>
              </grid>
              <grid columns="2">
                <tracker id="int"><value type="int" value="42"/><maxvalue type="int" value="80"/></tracker>
                <tracker id="int32"><value type="int32" min="-10" max="10" value="3" format="{0} steps"/></tracker>
                <tracker id="int64"><value type="int64" max="100000" value="25000"/></tracker>
                <tracker id="int16"><value type="int16" min="-100" max="100" value="-20"/></tracker>
                <tracker id="float"><value type="float" max="1" value="0.75"/></tracker>
                <tracker id="stepdouble"><value type="stepdouble" max="10" step="0.5" value="2.5"/></tracker>
                <tracker id="shape"><value type="signalgeneratorshape" value="5"/></tracker>
                <tracker id="frequencylinear"><value type="frequencylinear" value="2000"/></tracker>
              </grid>
            </panel>
            <panel id="choices" caption="Choices" captiontype="small" showhelp="0" layoutratiox="0" minclientsizex="300">
              <grid columns="2">
                <switcher id="stdicon"><value type="stdicon" value="zoomin"/></switcher>
                <switcher id="stdbitmap"><value type="stdbitmap" value="question"/></switcher>
                <switcher id="stdcursor"><value type="stdcursor" value="ibeam"/></switcher>
                <switcher id="stdfont"><value type="stdfont" value="large2"/></switcher>
                <switcher id="stdcolor"><value type="stdcolor" value="highlight"/></switcher>
                <switcher id="horizontal"><value type="horizontalobjectlayout" value="Right"/></switcher>
                <switcher id="vertical"><value type="verticalobjectlayout" value="Bottom"/></switcher>
                <switcher id="language"><value type="language" value="German"/></switcher>
                <switcher id="country"><value type="country" value="Norway"/></switcher>
                <switcher id="priority"><value type="threadpriority" value="High"/></switcher>
                <switcher id="controltype"><value type="controltype" value="knob"/></switcher>
                <switcher id="captiontype"><value type="captiontype" value="small"/></switcher>
                <switcher id="modalvalue"><value type="modalvalue" value="cancel"/></switcher>
                <switcher id="checkstate"><value type="checkboxstate" value="grayed"/></switcher>
              </grid>
            </panel>
            <panel id="generators" caption="Signal generator" captiontype="small" showhelp="0" layoutratiox="0">
              <grid columns="1"><signalgeneratoreditor id="generator" type="Triangle"/></grid>
            </panel>
          </horizontal>
        </panel>
        <panel id="row2" controltype="nobackground" showhelp="0">
          <horizontal>
            <panel id="lists" caption="Lists" captiontype="small" showhelp="0" layoutratiox="0" minclientsizex="150">
              <vertical>
                <listbox id="list" minvisiblerows="4" itemchecks="1" selected="1">
                  <item text="Drums" check="1"/><item text="Bass"/><item text="Keys" check="1"/>
                  <item text="Vocals" enabled="0"/>
                </listbox>
                <treecontrol id="tree" showroot="1" minvisiblerows="5">
                  <item text="Library" open="1">
                    <item text="Mixing" open="1"><item text="Bright" selected="1"/><item text="Warm"/></item>
                    <item text="Mastering"/>
                  </item>
                </treecontrol>
              </vertical>
            </panel>
            <panel id="pages" caption="Pages" captiontype="small" showhelp="0" layoutratiox="0" minclientsizex="180">
              <top>
                <tabset id="tabs" fitallbuttons="1">
                  <items><item text="Mix"/><item text="Master"/><item text="Notes"/></items>
                </tabset>
              </top>
              <overlay>
                <static id="page1" text="The first page" alignment="center,center"/>
                <static id="page2" text="The second page" alignment="center,center" visible="0"/>
              </overlay>
            </panel>
            <panel id="scrolling" caption="Scrolling" captiontype="small" showhelp="0" layoutratiox="0">
              <grid columns="1">
                <scrollbar id="bar" vertical="0" mmin="0" mmax="100" pagesize="20" increase="5" position="30"/>
                <zoomer id="zoom" vertical="0" mmin="0" mmax="100" minpagesize="5" pagesize="40" position="20"/>
                <splitter id="split" columns="2" rows="2" background="1" minclientsizex="180" minclientsizey="64">
                  <static id="cell1" text="One" alignment="center,center"/>
                  <static id="cell2" text="Two" alignment="center,center"/>
                  <static id="cell3" text="Three" alignment="center,center"/>
                  <static id="cell4" text="Four" alignment="center,center"/>
                </splitter>
                <panel id="view" minclientsizey="60" showhelp="0">
                  <corner>
                    <scrollbar id="viewright" target="right"/>
                    <scrollbar id="viewbottom" vertical="0" target="bottom"/>
                    <control id="viewcorner" target="corner3"/>
                  </corner>
                  <static id="viewclient" clientlayout="1" text="A view" alignment="center,center"/>
                </panel>
              </grid>
            </panel>
            <panel id="editors" caption="Editors" captiontype="small" showhelp="0" layoutratiox="0">
              <grid columns="2">
                <coloreditor id="colors" color="E0703AFF" hspan="2"/>
                <vector2deditor id="direction" value="3;4"/>
                <grapheditor id="graph" minclientsizex="200" minclientsizey="64"/>
              </grid>
            </panel>
            <panel id="files" caption="Files" captiontype="small" showhelp="0">
              <vertical>
                <fileselector id="selector" minclientsizey="120"/>
                <panel id="browse" controltype="nobackground" showhelp="0">
                  <horizontal>
                    <directorytree id="folders" minvisiblerows="4"/>
                    <filelistbox id="filelist" minvisiblerows="4"/>
                  </horizontal>
                </panel>
              </vertical>
            </panel>
          </horizontal>
        </panel>
        <panel id="status" controltype="nobackground" showhelp="0" layoutratioy="0">
          <left><static id="statustext" text="Ready" alignment="left,center"/></left>
          <right><progressbar id="progress" mmin="0" mmax="100" value="62" minclientsizex="160"/></right>
        </panel>
      </vertical>
    </container>
  </occupyborder>
</window>)";

// The tree is built by the lambda the first time control gets here and is kept in a function-local
// static, whose initialisation the language guards against concurrent first calls. The reference
// stays valid until static objects are destroyed at program exit, and it is const because all
// callers share the one tree. If the lambda throws, the static counts as not initialised, and the
// next call tries again from the start.
const NXMLItem& EveryElementDescription() {
    static const std::unique_ptr<NXMLItem> root = [] {
        NMemoryStream stream;
        // The length comes from strlen, so the terminating null stays out of the stream and the
        // parser gets only XML. The cast narrows a size_t to the 32-bit count; the description is
        // some kilobytes long, far below that limit.
        stream.Write(kEveryElementDescription, static_cast<int32_t>(std::strlen(kEveryElementDescription)));
        // Writing leaves the stream's position behind the last byte. Without going back to the
        // start, the load would begin at the end and find nothing to read.
        stream.Seek(0, NSeekOrigin::Start);
        auto item = std::make_unique<NXMLItem>();
        // A failed parse is reported by the return value alone, so it is turned into an exception
        // here. That way a partly filled tree is dropped with its unique_ptr and does not become
        // the shared one.
        if (!item->LoadFromStream(stream))
            throw NException("The every-element description does not parse.");
        // The local pointer is moved out, so ownership of the tree passes to the static without a
        // copy.
        return item;
    }();
    return *root;
}

// The window element is the root of the tree, so its attributes go to the given window itself and
// its contents become that window's layouts and children. Sizes are computed last: before loading
// there would be no controls to measure. An exception from parsing or loading passes through to
// the caller, and in that case the sizes are not computed. Showing the window is left to the
// caller.
void LoadEveryElement(NControl& window) {
    window.LoadFromXml(EveryElementDescription());
    window.ComputeMinimalSizes();
}

// Each child is compared before its own descendants, and those before the next sibling. Where a
// parent holds A and C, and A holds B, the order is A, B, C. The root itself is not compared, so
// searching for the root's own id gives null unless a descendant has it too. With duplicate ids
// the first in this order wins. The result is a plain pointer into the tree; the tree keeps
// ownership, and the pointer is good only as long as that control lives.
NControl* FindById(const NControl& root, const char* id) {
    for (NControl* child : root.GetChildren()) {
        // Building an NString from the id makes this a comparison of texts; two char pointers
        // would be compared by address.
        if (child->GetID() == NString(id))
            return child;
        // A null from the subtree means only that this branch lacks the id, so the loop goes on
        // with the next sibling. A match is handed up through all levels at once.
        if (NControl* found = FindById(*child, id))
            return found;
    }
    // Reached for a control without children as well, which is what ends the recursion.
    return nullptr;
}
