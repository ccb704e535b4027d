#!/usr/bin/env python3
"""Writes level five's layout, assets/layouts/level5.json: the rust workshop's scenes, props and
item pictures, drawn in the layout's own shapes (rectangles, ellipses, polygons, lines, text).

Every prop's frames come from one drawing function per prop, so the main view's decor and the
close-ups draw a thing the same way; timed sequences are the same drawing at successive steps.
Standard library only; the output is the same on every run.

    python3 assets/art/level5/level5_layout.py
"""
import json, math
from pathlib import Path

OUT = Path(__file__).resolve().parents[2] / 'layouts' / 'level5.json'

C = {}  # classes

# the walls, floors and clutter behind the props are backdrops.py's pictures
WOOD='#b07040'; WOOD_D='#6e3b1c'; WOOD_L='#c98a52'
METAL='#b8bcc4'; METAL_D='#5d636e'; METAL_L='#dfe2e7'
BRASS='#e8b04a'; BRASS_D='#9c6b1d'; CREAM='#fff4dc'; INK='#2a1c08'
TEAL='#3fb0a8'; TEAL_D='#1f6b66'; GREEN='#4caf6a'; RED='#d8584a'; SHADOW='#00000066'
SKY='#9fd3ef'; GRASS='#6fbf5a'
PEG='#4a2814'; PEG_D='#2a160b'

def rect(x,y,w,h,fill=None,stroke=None,sw=4,r=0,frames=None,hit=False):
    a={'rect':[x,y,w,h]}
    if r: a['radius']=r
    if fill: a['fill']=fill
    if stroke: a['stroke']=stroke; a['strokeWidth']=sw
    if frames is not None: a['frames']=frames
    if not hit: a['hit']=False
    return a
def ell(x,y,w,h,fill=None,stroke=None,sw=4,frames=None,hit=False):
    a={'ellipse':[x,y,w,h]}
    if fill: a['fill']=fill
    if stroke: a['stroke']=stroke; a['strokeWidth']=sw
    if frames is not None: a['frames']=frames
    if not hit: a['hit']=False
    return a
def circ(cx,cy,r,fill=None,stroke=None,sw=4,frames=None,hit=False):
    return ell(cx-r,cy-r,2*r,2*r,fill,stroke,sw,frames,hit)
def poly(pts,fill=None,stroke=None,sw=4,frames=None,hit=False):
    a={'polygon':[round(p,1) for p in pts]}
    if fill: a['fill']=fill
    if stroke: a['stroke']=stroke; a['strokeWidth']=sw
    if frames is not None: a['frames']=frames
    if not hit: a['hit']=False
    return a
def line(x1,y1,x2,y2,stroke,sw=6,frames=None):
    a={'line':[x1,y1,x2,y2],'stroke':stroke,'strokeWidth':sw,'hit':False}
    if frames is not None: a['frames']=frames
    return a
def text(t,x,y,w,h,size=32,color=CREAM,bold=True,frames=None):
    a={'text':t,'box':[x,y,w,h],'size':size,'color':color,'bold':bold,'align':'center','hit':False}
    if frames is not None: a['frames']=frames
    return a
def hitbox(x,y,w,h):  # an invisible press area over art that shows the thing
    return {'rect':[x,y,w,h],'fill':'#00000000'}
def hotspot(name,x,y,w,h,frames):  # unseen: the thing reads through its own art
    return {'name':name,'def':{'art':[hitbox(x,y,w,h)]},'frames':frames}
def ch(name,cls=None,x=0,y=0,frames=None,**kw):
    c={'name':name}
    if cls: c['class']=cls
    if x: c['x']=x
    if y: c['y']=y
    if frames is not None: c['frames']=frames
    c.update(kw); return c
def dchild(name,art,x=0,y=0,frames=None,**kw):
    c={'name':name,'def':{'art':art}}
    if x: c['x']=x
    if y: c['y']=y
    if frames is not None: c['frames']=frames
    c.update(kw); return c
def magnifier(cx,cy):  # the badge of a zoom-in button
    return [circ(cx,cy+5,34,SHADOW),circ(cx,cy,34,BRASS,BRASS_D,4),circ(cx-6,cy-6,14,CREAM,INK,5),line(cx+4,cy+4,cx+18,cy+18,INK,8)]
def zoombtn(name,x,y,w,h,frames=None,badge=None,badge_hit=False):
    bx,by=badge if badge else (x+w-10,y+10)
    # a badge set beside the thing, off its art, is pressable too
    extra=[hitbox(bx-40,by-40,80,80)] if badge_hit else []
    return {'name':name,'def':{'art':[hitbox(x,y,w,h)]+extra+magnifier(bx,by)},**({'frames':frames} if frames is not None else {})}
def star(cx,cy,r1,r2,n=5,rot=-90):
    # the outline only: a centre point in the ring would draw a stroke from the middle to a tip
    pts=[]
    for i in range(2*n):
        r=r1 if i%2==0 else r2; a=math.radians(rot+i*180/n)
        pts+= [cx+r*math.cos(a), cy+r*math.sin(a)]
    return pts
def ngon(cx,cy,r,n,rot=-90):
    pts=[]
    for i in range(n):
        a=math.radians(rot+i*360/n); pts+=[cx+r*math.cos(a),cy+r*math.sin(a)]
    return pts
def gear(cx,cy,r,teeth=8,rot=0,fill=METAL,stroke=METAL_D):
    pts=[]
    for i in range(teeth*4):
        a=math.radians(rot+i*360/(teeth*4)); rr=r if (i%4) in (0,1) else r*0.78
        pts+=[cx+rr*math.cos(a),cy+rr*math.sin(a)]
    return poly(pts,fill,stroke,4)


# ---- finish: the light comes from the window, high on the left, so every solid thing has a lit
# upper-left edge, a shaded lower-right side, and metal a bright streak; painted over a prop's face
LIT='#ffffff38'; LIT_S='#ffffff22'; SHADE='#00000040'; SHADE_S='#00000026'; GLEAM='#ffffff66'
def bevel(x,y,w,h,t=8,lit=LIT,shade=SHADE):
    """A face's edges: a lit strip along its top and left, a shaded one along its bottom and right."""
    return [poly([x,y,x+w,y,x+w-t,y+t,x+t,y+t,x+t,y+h-t,x,y+h],lit),
            poly([x+w,y,x+w,y+h,x,y+h,x+t,y+h-t,x+w-t,y+h-t,x+w-t,y+t],shade)]
def sideShade(x,y,w,h,k=0.22,col=SHADE_S):  # the side of a face turned from the light
    return [rect(x+w*(1-k),y,w*k,h,col)]
def grain(x,y,w,h,n=4,seed=0,col='#00000022',sw=3,vertical=True):
    """Wood grain: a few long lines along the boards, a little off straight."""
    out=[]
    for i in range(n):
        u=(i+0.5+0.25*math.sin(seed*3.1+i*1.7))/n
        d=6*math.sin(seed+i*2.3)
        if vertical: out.append(line(x+w*u,y+6,x+w*u+d,y+h-6,col,sw))
        else: out.append(line(x+6,y+h*u,x+w-6,y+h*u+d,col,sw))
    return out
def rivet(cx,cy,r=6,col=METAL,dark=METAL_D):  # a domed rivet or screw head, lit on its upper left
    return [circ(cx+1,cy+2,r,'#00000044'),circ(cx,cy,r,col,dark,2),circ(cx-r*0.35,cy-r*0.35,r*0.35,'#ffffffaa')]
def screw(cx,cy,r=7):  # a slotted screw head
    return rivet(cx,cy,r)+[line(cx-r*0.6,cy+r*0.3,cx+r*0.6,cy-r*0.3,METAL_D,2)]
def rivets(x,y,w,h,inset=16,r=6,n=2,col=METAL,dark=METAL_D):
    """Rivets round a plate: at its corners, and n-2 more along each long edge."""
    out=[]
    xs=[x+inset+(w-2*inset)*i/(n-1) for i in range(n)]; ys=[y+inset+(h-2*inset)*i/(n-1) for i in range(n)]
    pts={(xx,yy) for xx in xs for yy in (ys[0],ys[-1])}|{(xx,yy) for yy in ys for xx in (xs[0],xs[-1])}
    for (xx,yy) in sorted(pts): out+=rivet(xx,yy,r,col,dark)
    return out
def gleam(x,y,w,h):  # a bright streak on polished metal
    return [poly([x+w*0.1,y,x+w*0.35,y,x+w*0.2,y+h,x,y+h],GLEAM)]
def contact(x,y,w,h=18):  # the soft shadow where a thing stands on the floor
    return [ell(x-10,y-h*0.4,w+20,h,'#00000030'),ell(x,y-h*0.3,w,h*0.6,'#00000040')]

# ---- shape glyphs of the four gears (shape + colour, never colour alone) ----
GEARS={8:('square','#d8584a'),9:('triangle','#4c8fd8'),10:('circle','#4caf6a'),11:('star','#e8b04a')}
def glyph(kind,cx,cy,r,fill,stroke=INK,sw=4):
    if kind=='square': return rect(cx-r*0.8,cy-r*0.8,r*1.6,r*1.6,fill,stroke,sw,r=4)
    if kind=='triangle': return poly(ngon(cx,cy+r*0.15,r*1.05,3),fill,stroke,sw)
    if kind=='circle': return circ(cx,cy,r*0.85,fill,stroke,sw)
    return poly(star(cx,cy,r*1.05,r*0.45),fill,stroke,sw)
def gearIcon(n,cx,cy,s=1.0,rot=0):
    kind,col=GEARS[n]
    # the outline thins with the gear, so a small gear shows its shape's colour, not its ink
    return [gear(cx,cy,40*s,8,rot,METAL,METAL_D),circ(cx,cy,27*s,METAL_L),glyph(kind,cx,cy,17*s,col,INK,max(1.5,round(4*s,1)))]

# ---- item pictures (each within +-45) ----
def wrench(cx=0,cy=0,s=1.0,rot=0):
    # a spanner drawn along its axis, then turned
    def R(px,py):
        a=math.radians(rot); return [cx+(px*math.cos(a)-py*math.sin(a))*s, cy+(px*math.sin(a)+py*math.cos(a))*s]
    shaft=[]
    for p in [(-30,-7),(30,-7),(30,7),(-30,7)]: shaft+=R(*p)
    head=[]
    for p in [(22,-20),(44,-20),(44,-8),(34,-8),(34,8),(44,8),(44,20),(22,20)]: head+=R(*p)
    ring=R(-34,0)
    return [poly(shaft,METAL,METAL_D,3),poly(head,METAL,METAL_D,3),circ(ring[0],ring[1],13*s,METAL,METAL_D,3),circ(ring[0],ring[1],6*s,INK)]
def crank(cx=0,cy=0,s=1.0):
    return [rect(cx-30*s,cy-36*s,12*s,58*s,METAL,METAL_D,3,r=4),rect(cx-30*s,cy-36*s,62*s,12*s,METAL,METAL_D,3,r=4),
            rect(cx+18*s,cy-36*s,14*s,70*s,'#8a4b2a',INK,3,r=6),rect(cx-34*s,cy+18*s,20*s,20*s,METAL_D,INK,3,r=3)]
def knob(cx=0,cy=0,s=1.0):
    return [rect(cx-8*s,cy+4*s,16*s,34*s,METAL,METAL_D,3),circ(cx,cy-6*s,26*s,TEAL,TEAL_D,4),circ(cx-8*s,cy-14*s,7*s,'#8fe0d8')]
def keyhole(cx,cy,s=1.0,col=INK):  # the wardrobe's keyhole: a round hole over a slot
    return [circ(cx,cy-4*s,11*s,col),rect(cx-5*s,cy,10*s,26*s,col,r=2*s)]
def key(cx=0,cy=0,s=1.0,bow='round',col='#6d727c'):
    if bow=='wardrobe':
        # the wardrobe's own key: brass as its lock plate, its round bow cut with the plate's
        # keyhole, its bit a rounded tongue the size of the keyhole's slot
        out=[rect(cx-7*s,cy-18*s,14*s,52*s,col,BRASS_D,3,r=4*s),rect(cx+5*s,cy+14*s,16*s,20*s,col,BRASS_D,3,r=7*s),
             circ(cx,cy-24*s,24*s,col,BRASS_D,4)]
        return out+keyhole(cx,cy-27*s,0.8*s)
    out=[rect(cx-8*s,cy-40*s,16*s,70*s,col,INK,3,r=3),rect(cx+8*s,cy+12*s,18*s,10*s,col,INK,3),rect(cx+8*s,cy+26*s,14*s,10*s,col,INK,3)]
    out.append(circ(cx,cy-30*s,22*s,col,INK,4)); out.append(circ(cx,cy-30*s,8*s,INK))
    return out
def marble(cx=0,cy=0,s=1.0):
    return [circ(cx,cy,30*s,'#d84a8a','#7a1f48',4),circ(cx-10*s,cy-10*s,9*s,'#f7b8d4')]
def handle(cx=0,cy=0,s=1.0):
    return [rect(cx-40*s,cy-12*s,80*s,24*s,BRASS,BRASS_D,4,r=12),rect(cx-40*s,cy-26*s,22*s,52*s,BRASS,BRASS_D,4,r=8),circ(cx-29*s,cy,6*s,INK)]
def handleOnDoor(cx=0,cy=0,s=1.0):
    # the handle fitted to the door: its rose (the part with the square hole) on the socket at
    # cx, its lever pointing in toward the middle of the leaf, so it stays on the leaf
    return [rect(cx-72*s,cy-12*s,80*s,24*s,BRASS,BRASS_D,4,r=12),rect(cx-11*s,cy-26*s,22*s,52*s,BRASS,BRASS_D,4,r=8),circ(cx,cy,6*s,INK)]
def coin(cx=0,cy=0,s=1.0):
    return [circ(cx,cy,34*s,'#f2c94c','#9c6b1d',5),circ(cx,cy,22*s,None,'#b8862a',3),poly(star(cx,cy,14*s,6*s),'#b8862a')]

ITEMS={1:wrench(0,0,1.0,-35),2:crank(),3:knob(),4:key(0,4,1.0,'wardrobe',BRASS),5:key(0,4,0.9,'round',TEAL),
       6:[],7:marble(),8:gearIcon(8,0,0),9:gearIcon(9,0,0),10:gearIcon(10,0,0),11:gearIcon(11,0,0),12:handle(),13:coin()}
C['level5_items']={'children':[{'name':f'stobj{n}','def':{'art':[hitbox(-45,-45,90,90)]+ITEMS[n]}} for n in range(1,14)]}

def pickup(n,cx,cy,s=1.0,hs=None):
    """A pick-up spot thingN drawn as the item, with a press area of at least 90 x 90."""
    a=[dict(e) for e in ITEMS_AT(n,cx,cy,s)]
    h=hs or max(90,90*s)
    g=min(h,100*s)  # the size the item is drawn at
    # A glint on the item's upper right marks it as a thing to take, as in every room.
    r=max(13.0,min(18.0,g*0.13)); gx,gy=cx+g*0.32,cy-g*0.32
    return {'name':f'thing{n}','def':{'art':[hitbox(cx-h/2,cy-h/2,h,h)]+a+[
        poly(glint(gx,gy,r),'#ffffff'),poly(glint(gx-r*1.3,gy-r*0.3,r*0.5),'#fff4dcb3')]}}
def glint(cx,cy,r):
    """A four-pointed star's corners, outer and inner in turn."""
    pts=[]
    for i in range(8):
        a=math.pi/4*i-math.pi/2; rr=r if i%2==0 else r*0.3
        pts+=[cx+rr*math.cos(a),cy+rr*math.sin(a)]
    return pts
def ITEMS_AT(n,cx,cy,s):
    f={1:lambda:wrench(cx,cy,s,-35),2:lambda:crank(cx,cy,s),3:lambda:knob(cx,cy,s),4:lambda:key(cx,cy,s,'wardrobe',BRASS),
       5:lambda:key(cx,cy,s,'round',TEAL),7:lambda:marble(cx,cy,s),12:lambda:handle(cx,cy,s),13:lambda:coin(cx,cy,s)}
    if n in GEARS: return gearIcon(n,cx,cy,s)
    return f[n]()
def picture(n,cx,cy,s=1.0):  # an item picture (not a pick-up spot)
    return {'name':f'thing{n}','def':{'art':ITEMS_AT(n,cx,cy,s)},'mouseEnabled':False}

def window_note(x,y,w,h):
    """The note stuck on the window's glass: its words where it is read, two lines of ink where it
    is too small to read."""
    if w>=200: return [rect(x,y,w,h,CREAM,'#9c6b1d',4,r=8),text('Follow the marble!',x+12,y+20,w-24,50,24,INK)]
    return [rect(x,y,w,h,CREAM,'#9c6b1d',2,r=3),line(x+w*0.15,y+h*0.38,x+w*0.85,y+h*0.38,INK,2),line(x+w*0.15,y+h*0.66,x+w*0.7,y+h*0.66,INK,2)]
def window_path(x,y,w,h):
    """The garden path seen through the window, the way the marble points."""
    X=lambda u: x+w*u; Y=lambda v: y+h*v
    return [poly([X(0.33),Y(0.948),X(0.405),Y(0.654),X(0.452),Y(0.654),X(0.571),Y(0.948)],'#d9c08a')]
def window(x,y,w,h,fw=6):
    """The garden window, the same in every view: its frame, sky, grass, sun and crossbars."""
    return [rect(x,y,w,h,'#e0d2b0','#6e3b1c',fw,r=8)]+bevel(x,y,w,h,fw+3,'#ffffff50','#00000030')+[rect(x+fw+4,y+fw+4,w-2*fw-8,h-2*fw-8,SKY),
            rect(x+fw+4,y+h*0.65,w-2*fw-8,h*0.35-fw-4,GRASS),circ(x+w*0.78,y+h*0.3,h*0.12,'#fff1a8'),
            line(x+w/2,y+fw+4,x+w/2,y+h-fw-4,'#e0d2b0',max(6,fw*1.2)),line(x+fw+4,y+h*0.5,x+w-fw-4,y+h*0.5,'#e0d2b0',max(6,fw*1.2))]

def sheetFlap(x,y,k):
    """The corner of the shelf's dust sheet (backdrops.py draws the sheet, x, y and k as there)
    hanging over the plank's front edge: cloth, where it falls."""
    P=lambda pts: [v for (u,w) in pts for v in (x+u*k,y+w*k)]
    return [poly(P([(2,0),(50,0),(46,7),(34,12),(18,10),(6,6)]),'#5b5048','#40372f',max(2,1.5*k)),
            line(*P([(22,1),(20,9)]),'#40372f',max(2,1.2*k)),line(*P([(38,1),(36,10)]),'#40372f',max(2,1.2*k))]

def orbStand(T,k):
    """The orb's cast stand and its foot, in room coordinates mapped by T (k: its scale)."""
    P=lambda pts: [v for q in pts for v in T(*q)]
    return [poly(P([(800,560),(920,560),(900,480),(820,480)]),'#6d727c','#3b3f47',4*k),
            poly(P([(804,556),(826,556),(836,484),(822,484)]),'#ffffff30'),poly(P([(880,556),(916,556),(898,484),(872,484)]),'#00000030'),
            rect(*T(780,548),160*k,16*k,'#4d525b',r=4*k),rect(*T(782,549),156*k,3*k,'#ffffff30')]

# ================= scene clips =================
def scaled(art, s, dx, dy):
    out=[]
    for e in art:
        e=dict(e)
        for k in ('rect','ellipse','polygon','line'):
            if k in e:
                v=e[k]
                if k=='polygon' or k=='line':
                    e[k]=[round((v[i]*s+dx) if i%2==0 else (v[i]*s+dy),1) for i in range(len(v))]
                else:
                    e[k]=[round(v[0]*s+dx,1),round(v[1]*s+dy,1),round(v[2]*s,1),round(v[3]*s,1)]
        if 'strokeWidth' in e: e['strokeWidth']=max(2,round(e['strokeWidth']*s,1))
        if 'radius' in e: e['radius']=round(e['radius']*s,1)
        if 'text' in e:
            b=e['box']; e['box']=[b[0]*s+dx,b[1]*s+dy,b[2]*s,b[3]*s]; e['size']=max(22,round(e['size']*s))
        out.append(e)
    return out

def halfdisc(cx,cy,r,top=True,n=24):
    pts=[cx,cy]
    for i in range(n+1):
        a=math.pi+math.pi*i/n if top else math.pi*i/n
        pts+=[cx+r*math.cos(a),cy+r*math.sin(a)]
    return pts
def hexnut(cx,cy,r,fill=METAL,frames=None):
    return [poly(ngon(cx,cy,r,6,0),fill,METAL_D,4,frames=frames),circ(cx,cy,r*0.4,METAL_D,frames=frames)]

# ---- the orb: ball_1009 (19 frames) ----
def heartShut():  # the heart of the orb, locked: two teal halves, a brass keyhole plate, the seam
    return [poly([0,0]+[p for i in range(25) for p in (170*math.cos(math.pi/2+math.pi*i/24),170*math.sin(math.pi/2+math.pi*i/24))],TEAL,TEAL_D,6),
            poly([0,0]+[p for i in range(25) for p in (170*math.cos(-math.pi/2+math.pi*i/24),170*math.sin(-math.pi/2+math.pi*i/24))],TEAL,TEAL_D,6),
            # the glaze: a glow high on the left, a bright spot in it, the right side in shade
            ell(-130,-130,120,90,'#ffffff30'),ell(-104,-112,46,30,'#ffffff60'),
            poly([p for i in range(13) for p in (160*math.cos(math.radians(-75+150*i/12)),160*math.sin(math.radians(-75+150*i/12)))]
                 +[p for i in range(13) for p in (100*math.cos(math.radians(75-150*i/12)),160*math.sin(math.radians(75-150*i/12)))],'#00000026'),
            circ(0,3,44,'#00000044'),circ(0,0,44,BRASS,BRASS_D,4),poly(halfdisc(0,0,36,True),'#ffffff40'),circ(0,-10,12,INK),rect(-6,-4,12,26,INK),
            line(0,-170,0,-44,TEAL_D,5),line(0,44,0,170,TEAL_D,5)]
orb=[]
HEART_SHUT=heartShut()
ORB_LIFT=130  # how far the top half rises off the bottom one, which stays on its stand
def orbShade(cy,top,n=12):
    """The shade on the orb's right, a crescent on one half: widest at the band, thin at the pole."""
    sg=-1 if top else 1
    outer=[(192*math.cos(math.radians(80*i/n)),cy+sg*192*math.sin(math.radians(80*i/n))) for i in range(n+1)]
    inner=[(x*0.62,y) for (x,y) in reversed(outer)]
    return [round(v,1) for pt in outer+inner for v in pt]
def orbAt(gap, frames, bolts=(True,True), heart=True):
    out=[poly(halfdisc(0,0,200,False),'#b07040',WOOD_D,6,frames=frames),
         poly(orbShade(0,False),'#00000030',frames=frames),
         ell(-176,18,150,40,'#ffffff26',frames=frames)]
    if gap>0:  # the bottom half's open face, as "zoom8" has it
        out.append(ell(-200,-20,400,40,'#8a5530',WOOD_D,5,frames=frames))
    if gap>0:  # the lid's two hinged stays, from the bottom half's rim up to the lid's
        for x in (-182,166):
            out+=[rect(x,-gap-4,16,gap+8,METAL_D,'#3b3f47',3,r=4,frames=frames),
                  circ(x+8,-gap+6,9,METAL,'#3b3f47',3,frames=frames),circ(x+8,-6,9,METAL,'#3b3f47',3,frames=frames)]
    if gap>0 and heart:  # the heart, shut, as its close-up has it, sitting on the bottom half
        out+=[e|{'frames':frames} for e in scaled(HEART_SHUT,ORB_LIFT/340,0,-ORB_LIFT/2)]
    out+= [poly(halfdisc(0,-gap,200,True),'#c98a52',WOOD_D,6,frames=frames),
           # the dome's light: a broad glow high on the left, a bright spot in it, shade on the right
           poly(orbShade(-gap,True),'#00000028',frames=frames),
           ell(-150,-gap-165,150,110,'#ffffff30',frames=frames),ell(-118,-gap-140,60,38,'#ffffff55',frames=frames),
           rect(-204,-gap-14,408,14,BRASS,BRASS_D,3,frames=frames),rect(-200,-gap-12,400,4,'#ffffff55',frames=frames)]
    out+=[e|{'frames':frames} for x in (-170,-100,100,170) for e in rivet(x,-gap-7,5,BRASS,BRASS_D)]
    if gap==0: out.append(rect(-204,0,408,14,BRASS,BRASS_D,3,frames=frames))
    # bolts: in (nut raised) or out (hole); the bottom nut refuses to turn while the top one is in
    for (y,inb) in ((-gap-165,bolts[0]),(165,bolts[1])):
        if inb: out+=hexnut(0,y,42,METAL,frames)
        else: out+=[circ(0,y,22,INK,frames=frames)]
    return out
orb+=orbAt(0,1,(True,True)); orb+=orbAt(0,2,(False,True)); orb+=orbAt(0,3,(False,False))
for f in range(4,20):
    g = min(11,f-4)/11*ORB_LIFT if f<=15 else ORB_LIFT
    orb+=orbAt(g,f,(False,False),heart=f<19)  # at 19 the open heart stands there instead
# frame 19: the heart stands open on its gears, drawn as the heart's close-up has it open (added
# below, once the heart is drawn)
C['ball_1009']={'frames':19,'art':orb,'children':[
    dchild('hitstobj1',[hitbox(-70,-225,140,120)],frames=[1,1]),
    dchild('hitstobj2',[hitbox(-70,105,140,120)],frames=[2,2]),
    dchild('heldbolt',[hitbox(-70,105,140,120)],frames=[1,1]),  # the bottom nut, held while the top one is in
    zoombtn('zss1',-100,-130,200,160,frames=[15,15],badge=(230,-70),badge_hit=True),
    picture(8,-36,-95,0.65)|{'frames':[19,19]},picture(9,36,-95,0.65)|{'frames':[19,19]},
    picture(10,-36,-35,0.65)|{'frames':[19,19]},picture(11,36,-35,0.65)|{'frames':[19,19]},
    zoombtn('zss1',-100,-130,200,160,frames=[19,19],badge=(230,-70),badge_hit=True)]}

# ---- the heart: ballcopy_1106 (6 frames) ----
heart=[]
for f in range(1,7):
    d=(f-1)/4*150 if f>1 else 0
    if f>1: heart.append(rect(-d-10,-150,2*d+20,300,'#123331',TEAL_D,4,r=min(60,d+10),frames=f))
    heart+=[poly(halfdisc(-d,0,170,True,24)[:2]+[p for i in range(25) for p in (-d+170*math.cos(math.pi/2+math.pi*i/24),170*math.sin(math.pi/2+math.pi*i/24))],TEAL,TEAL_D,6,frames=f),
            poly([d,0]+[p for i in range(25) for p in (d+170*math.cos(-math.pi/2+math.pi*i/24),170*math.sin(-math.pi/2+math.pi*i/24))],TEAL,TEAL_D,6,frames=f)]
    if f==1: heart+=[e|{'frames':1} for e in heartShut()[2:]]
    else:  # each half a shell: its hollow inside shows on its open side
        heart+=[poly([p for i in range(25) for p in (-d+140*math.cos(math.pi/2+math.pi*i/24),140*math.sin(math.pi/2+math.pi*i/24))],TEAL_D,frames=f),
                poly([p for i in range(25) for p in (d+140*math.cos(-math.pi/2+math.pi*i/24),140*math.sin(-math.pi/2+math.pi*i/24))],TEAL_D,frames=f)]
        heart+=[ell(-d-130,-130,120,90,'#ffffff30',frames=f),ell(d+40,-130,100,70,'#ffffff20',frames=f)]
C['ballcopy_1106']={'frames':6,'art':heart,'children':[
    dchild('hitstobj3',[hitbox(-60,-60,120,120)],frames=[1,1]),
    pickup(8,-75,-70)|{'frames':[6,6]},pickup(9,75,-70)|{'frames':[6,6]},
    pickup(10,-75,70)|{'frames':[6,6]},pickup(11,75,70)|{'frames':[6,6]}]}

# ---- gear sockets: br_1020, Symbol1copy17_1024, rb3_1026, rb4_1028 (11 frames) ----
SOCKETS=[('br_1020',8,4,5,'5'),('Symbol1copy17_1024',10,6,7,'7'),('rb3_1026',11,8,9,'9'),('rb4_1028',9,10,11,'2')]
AMBER='#ffb020'
for i,(cls,g,ta,tb,digit) in enumerate(SOCKETS):
    kind,col=GEARS[g]
    a=[rect(-110,-222,220,460,SHADOW),rect(-110,-230,220,460,METAL_D,'#3b3f47',5,r=16)]+bevel(-110,-230,220,460,8)\
      +[e for (x,y) in ((-96,-72),(96,-72),(-96,222),(96,222)) for e in screw(x,y,6)]+[
       rect(-84,-214,168,128,'#23262b','#3b3f47',4,r=10,frames=[1,9]),rect(-84,-214,168,128,CREAM,'#3b3f47',4,r=10,frames=[10,11])]
    for f in range(1,12):
        # the window: a shutter that slides up during the opening, down again once the lock is open
        if f<=4: sh=128
        elif f<10: sh=128*(1-(f-4)/5)
        else: sh=0
        if f>=10: a.append(text(digit,-84,-204,168,108,84,INK,frames=f))
        if sh>0: a.append(rect(-84,-214,168,sh,METAL,'#3b3f47',4,r=10,frames=f))
        if 4<f<10: a.append(rect(-88,-222,176,16,METAL_L,'#3b3f47',3,r=8,frames=f))  # the rolled-up shutter's drum
        if sh>20: a+=[line(-70,-214+sh*0.33,70,-214+sh*0.33,METAL_D,4,frames=f),line(-70,-214+sh*0.66,70,-214+sh*0.66,METAL_D,4,frames=f)]
        # the socket: the gear's shape cut into it, then the gear, turning through the opening
        a.append(circ(0,10,72,'#2b2f36','#1a1d22',4,frames=f))
        if f==1: a.append(glyph(kind,0,10,40,'#1a1d22',METAL_L,5)|{'frames':1})
        else:
            rot=(f-4)*30 if 4<=f<=10 else 0
            for e in gearIcon(g,0,10,1.55,rot): a.append(e|{'frames':f})
        # the bolt: standing out until the wrench drives it home
        if f<=2: a+=[rect(-22,112,44,34,METAL_D,frames=f)]+[e|{'frames':f} for e in hexnut(0,112,38)]
        else: a+=[circ(0,140,30,METAL,METAL_D,4,frames=f),line(-14,140,14,140,METAL_D,6,frames=f)]
        lamp=GREEN if f in (10,11) else (AMBER if 3<=f<=9 else '#4a3a36')  # amber, steady, while it works
        a.append(circ(0,206,16,lamp,'#1a1d22',3,frames=f))
    C[cls]={'frames':11,'art':a,'children':[
        dchild(f'hitstobj{ta}',[hitbox(-75,-65,150,150)],frames=[1,1]),
        dchild(f'hitstobj{tb}',[hitbox(-55,90,110,100)],frames=[2,2]),
        dchild('heldgear',[hitbox(-75,-65,150,150)],frames=[2,2]),  # the gear in place, waiting for its bolt
        # the badge beside the window, clear of its digit, and pressable with it; the gear that
        # turned the shutter up leads to the code board too
        {'name':'zss1','def':{'art':[hitbox(-90,-220,180,305),hitbox(24,140,80,80)]+magnifier(64,180)},'frames':[10,10]}]}

# ---- the safe door: BB2_1043 (2 frames) ----
SAFE_SHACKLE=(485,206,160,70)  # the code lock's shackle over its panel, as the lock's own close-up has it

C['BB2_1043']={'frames':2,'art':[
    rect(-230,-230,460,460,'#1c1410','#3b3f47',6,r=12),
    rect(-220,-220,440,440,'#6d727c','#3b3f47',6,r=18,frames=1)]+[e|{'frames':1} for e in bevel(-220,-220,440,440,12)+sideShade(-220,-220,440,440,0.15)+gleam(-200,-200,200,400)
      +rivets(-220,-220,440,440,16,6,5)+[rect(-232,-150,18,70,METAL_D,'#3b3f47',3,r=4),rect(-232,80,18,70,METAL_D,'#3b3f47',3,r=4)]]+[
    rect(-190,-190,380,380,None,'#4d525b',4,r=12,frames=1),
    circ(150,3,22,'#00000044',frames=1),circ(150,0,22,'#5d636e','#3b3f47',4,frames=1),circ(144,-6,7,'#ffffff66',frames=1),
    rect(-230,-220,70,440,'#6d727c','#3b3f47',6,r=10,frames=2),rect(-150,60,300,14,'#3a2a22',frames=2)]
    # open: the box's inside in shade under its top and left wall, the door's edge riveted
    +[e|{'frames':2} for e in bevel(-224,-224,448,448,22,'#00000060','#ffffff12')+bevel(-230,-220,70,440,6)+[r for y in (-196,-66,64,194) for r in rivet(-195,y,6)]
      +[rect(-150,60,300,4,'#ffffff22')]],
    'children':[pickup(2,20,10,1.4)|{'frames':[2,2]}]}

# ---- the wall cabinet: Symbol2copy6_1030 (72 frames) ----
cab=[rect(-200,-222,400,470,SHADOW),rect(-200,-230,400,470,WOOD,WOOD_D,6,r=14)]+grain(-196,-226,392,462,6,2.0,'#6e3b1c66',3)\
    +bevel(-200,-230,400,470,11)+sideShade(-200,-230,400,470,0.1)+[
     circ(0,-168,46,'#00000044'),circ(0,-172,46,METAL_D,'#3b3f47',5),poly(halfdisc(0,-172,38,True),'#ffffff30'),rect(-16,-188,32,32,INK),
     rect(-165,-104,330,166,'#2a1c14',WOOD_D,4,r=8),
     rect(-120,-70,240,100,BRASS,BRASS_D,4,r=10)]+bevel(-120,-70,240,100,6)+gleam(-110,-66,120,92)+[e for (x,y) in ((-108,-58),(108,-58),(-108,18),(108,18)) for e in screw(x,y,5)]+[rect(-100,-54,200,68,None,BRASS_D,3,r=6),
     # the coin slot in the brass plate, behind the shutter: where the room's view takes the coin
     rect(-64,-36,128,28,BRASS_D,'#6e4a10',3,r=8),rect(-60,-32,120,20,INK,r=6)]
def cabSpan(f):
    if 2<=f<=55: return [f,f+1]
    if 58<=f<=70: return [f,f+1]
    return f
for f in [1]+list(range(2,56,2))+[56,57]+list(range(58,71,2))+[72]:
    # the crank turns in its socket while the shutter rolls up
    if f>=2:
        ang=(f-2)*25 if f<=56 else 0
        a=math.radians(ang); ex,ey=math.cos(a)*60,math.sin(a)*60
        px,py=-math.sin(a)*44,math.cos(a)*44  # the grip, square to the arm: the crank's L
        cab+=[line(0,-172,ex,-172+ey,METAL_D,20,frames=cabSpan(f)),line(0,-172,ex,-172+ey,METAL,12,frames=cabSpan(f)),
              rect(-16,-188,32,32,METAL_D,INK,3,r=3,frames=cabSpan(f)),
              line(ex,-172+ey,ex+px,-172+ey+py,INK,22,frames=cabSpan(f)),line(ex,-172+ey,ex+px,-172+ey+py,'#8a4b2a',14,frames=cabSpan(f))]
    sh=162 if f<2 else (162*(1-(f-2)/54) if f<=56 else 0)
    if sh>0:
        cab+=[rect(-162,-102,324,sh,'#c9ccd2','#6b717c',3,frames=cabSpan(f)),rect(-162,-102,60,sh,'#ffffff30',frames=cabSpan(f)),rect(102,-102,60,sh,SHADE_S,frames=cabSpan(f))]
        for k in range(1,int(sh//27)+1): cab.append(line(-160,-102+k*27,160,-102+k*27,'#8d939c',3,frames=cabSpan(f)))
    # the coin goes in, the drawer slides out
    if 58<=f<=65: cab.append(coin(0,-22-(f-58)*3,0.6)[0]|{'frames':cabSpan(f)})
    out=0 if f<58 else (min(13,f-58)/13*60)
    e=out*0.25  # the drawer comes toward the viewer: its front grows a little as it comes out
    if f>=58:
        # the dark opening it leaves in the cabinet, and the drawer's inside between the opening
        # and its front, its sides slanting out
        cab+=[rect(-190,70,380,110,'#1a100a',WOOD_D,4,r=6,frames=cabSpan(f)),
              poly([-190,70,190,70,190+e,70+out,-190-e,70+out],'#3a2518',WOOD_D,4,frames=cabSpan(f))]
    if f>=58:  # the engraved plate lying in the drawer (its close-up is "zoom24")
        cab+=[rect(40,74,130,50,BRASS,BRASS_D,4,r=6,frames=cabSpan(f)),line(58,90,150,90,BRASS_D,4,frames=cabSpan(f)),line(58,106,130,106,BRASS_D,4,frames=cabSpan(f))]
    # a plain front, no pull or plate: the drawer is opened by the coin, not by hand
    cab+=[rect(-190-e,70+out,380+2*e,110+e*0.6,WOOD_L,WOOD_D,5,r=10,frames=cabSpan(f)),
          line(-170-e,90+out+e*0.3,170+e,90+out+e*0.3,'#b77a46',4,frames=cabSpan(f))]
    cab+=[x|{'frames':cabSpan(f)} for x in grain(-190-e,96+out,380+2*e,84+e*0.6,3,f*0.0+3.0,'#6e3b1c55',3,False)+bevel(-190-e,70+out,380+2*e,110+e*0.6,6,LIT_S,SHADE_S)]
C['Symbol2copy6_1030']={'frames':72,'art':cab,'children':[
    dchild('hitstobj12',[hitbox(-60,-225,120,110)],frames=[1,1]),
    dchild('hitstobj13',[hitbox(-100,-100,200,160)],frames=[57,57]),
    dchild('helddrawer',[hitbox(-190,66,380,118)],frames=[1,57]),  # the shut drawer: the coin opens it, not a hand
    # the whole open drawer reads what lies in it (the key, while there, is taken first: it is on top)
    zoombtn('zss1',-205,62,395,190,frames=[72,72],badge=(-250,190),badge_hit=True),
    pickup(4,-100,100,0.9,170)|{'frames':[72,72]}]}

# ---- the wardrobe: Symbol3copy3_1038 (42 frames) ----
def wardrobeBody():
    return [rect(-270,-282,540,590,SHADOW),rect(-270,-290,540,590,WOOD_D,'#3a1e0e',6,r=12),
       rect(-250,-270,236,390,'#2a160b'),rect(14,-270,236,390,'#2a160b'),
       rect(-240,-40,216,14,WOOD),rect(24,-40,216,14,WOOD),
       # the base: the body's own wood down to its feet, a moulding and the shadowed gap between
       # the feet; no front, edge or panel that could read as a drawer, since nothing opens there
       rect(-250,124,500,10,'#5a2f16',r=4),poly([-205,306,-205,280,-189,262,189,262,205,280,205,306],'#2a160b'),rect(-189,262,378,16,'#00000055')]\
       +grain(-266,134,532,126,3,1.0,'#00000030',3,False)+bevel(-270,-290,540,590,12)+sideShade(-270,-290,540,590,0.06)\
       +[rect(-262,-286,524,8,'#c98a5255',r=4)]+rivet(-258,-150,6,BRASS,BRASS_D)+rivet(258,-150,6,BRASS,BRASS_D)\
       +rivet(-258,60,6,BRASS,BRASS_D)+rivet(258,60,6,BRASS,BRASS_D)
def wardrobe(f, frames):
    """Art of the wardrobe at the opening step f (1 closed .. 41 open, 42 open at rest)."""
    t = 0 if f<=1 else min(1,(f-2)/39)
    o=[] if frames is not None else wardrobeBody()
    # each door swings on its outer hinge, a little past square, so it ends open beside the body
    c=math.cos(math.radians(t*102)); w=max(2,236*abs(c))
    if c>=0:
        o+=[rect(-250,-270,w,390,WOOD_L,'#3a1e0e',5,r=6),rect(250-w,-270,w,390,WOOD_L,'#3a1e0e',5,r=6)]
        if w>60:  # the boards' grain, each door's lit edge and its shaded one; the right door faces away
            for x0 in (-250,250-w): o+=grain(x0,-270,w,390,5,x0,'#6e3b1c55',3)+bevel(x0,-270,w,390,7)
            o+=[rect(250-w,-270,w,390,SHADE_S,r=6)]
    else:  # past square: the door's inside face, seen at a slant, its free edge nearer
        k=w/50*18
        o+=[poly([-250,-270,-250-w,-270-k,-250-w,120+k,-250,120],WOOD_L,'#3a1e0e',5),
            poly([250,-270,250+w,-270-k,250+w,120+k,250,120],WOOD_L,'#3a1e0e',5)]
        if w>20: o+=[line(-250-w/2,-250,-250-w/2,100,WOOD_D,4),line(250+w/2,-250,250+w/2,100,WOOD_D,4)]
    if t<0.3:
        o+=[rect(-250+20,-250,w-40,350,None,WOOD_D,4,r=6),rect(250-w+20,-250,w-40,350,None,WOOD_D,4,r=6)]
    plate=[circ(0,-77,40,'#00000044'),circ(0,-80,40,BRASS,BRASS_D,4),poly(halfdisc(0,-80,32,True),'#ffffff40')]
    if f==1: o+=plate+keyhole(0,-86)
    elif f<=10: o+=plate+[e for e in key(0,-68,0.8,'wardrobe',BRASS)]
    return [e|{'frames':frames} for e in o] if frames is not None else wardrobeBody()+o
wr=wardrobeBody()+wardrobe(1,1)
for f in range(2,42,3): wr+=wardrobe(f,[f,min(f+2,41)])
wr+=wardrobe(41,42)
C['Symbol3copy3_1038']={'frames':42,'art':wr,'children':[
    # the locked wardrobe, under its keyhole: a press on it is answered (the key opens it)
    dchild('heldwardrobe',[hitbox(-270,-290,540,596)],frames=[1,1]),
    dchild('hitstobj14',[hitbox(-60,-140,120,120)],frames=[1,1]),
    zoombtn('zss1',-222,-262,200,372,frames=[42,42],badge=(-50,-236)),
    zoombtn('zss2',22,-262,200,372,frames=[42,42],badge=(196,-236)),
    picture(7,-132,-67,0.9)|{'frames':[42,42]},picture(3,132,-74,0.9)|{'frames':[42,42]}]}

# a padlock on the shut box: it opens on a win, not to a press
BOX_LOCK=[e|{'frames':1} for e in [ell(-20,-100,40,50,None,'#c9ccd2',7),
    rect(-30,-72,60,50,'#6b717c','#40444b',4,r=8),circ(0,-52,7,INK),rect(-3,-50,6,14,INK)]]
def boxLidOpen(cx,top,w,s):
    """The prize box's lid thrown back: it stands up behind the box, joined to its back edge by two
    hinges, its inside face (darker) toward the viewer."""
    h=100*s; x0=cx-w/2; x1=cx+w/2
    return [poly([x0+6*s,top,x1-6*s,top,x1-14*s,top-h,x0+14*s,top-h],'#6e3b1c',INK,max(3,5*s)),
            poly([x0+22*s,top-8*s,x1-22*s,top-8*s,x1-28*s,top-h+12*s,x0+28*s,top-h+12*s],'#5a2f16'),
            rect(x0+6*s,top-6*s,w-12*s,8*s,'#a85c34',INK,max(2,3*s))]+[
            e for hx in (x0+w*0.22,x1-w*0.22) for e in (rect(hx-14*s,top-12*s,28*s,20*s,METAL,METAL_D,max(2,3*s),r=3*s),
                                                      line(hx,top-12*s,hx,top+8*s,METAL_D,max(2,3*s)))]
# ---- the games cabinet: Symbol1copy16_1001 (7 frames) ----
def case(f):
    t={1:0,2:0.33,3:0.66,4:1,5:1,6:1,7:1}[f]
    o=[rect(-230,-222,460,460,SHADOW),rect(-230,-230,460,460,'#5b6e3a','#2f3a1d',6,r=16)]+bevel(-230,-230,460,460,12)\
      +[e for (x,y) in ((-217,-217),(217,-217),(-217,217),(217,217)) for e in screw(x,y,6)]+[rect(-205,-205,410,410,'#1f2614',r=8)]
    if t>0:
        # inside: the prize box on its shelf, the cup tray below
        # (the box stands clear of the open door's edge, at the shelf's left)
        o+=[rect(-195,-20,390,12,'#7a8f4c'),rect(-130,-150,150,110,'#8a4b2a',INK,4,r=8)]
        if f in (6,7): o+=boxLidOpen(-55,-150,150,0.5)+[rect(-120,-130,130,70,'#2a160b',r=6)]
        else: o+=[rect(-136,-170,162,40,'#a85c34',INK,4,r=8)]+scaled([e for e in BOX_LOCK],0.5,-55,-100)
        tx = 0
        if f!=7:
            o+=[rect(-60+tx,150,250,20,'#c9ccd2','#6b717c',3,r=6)]
            for k in range(3): o+= [poly([-40+tx+k*80,150, -20+tx+k*80,70, 20+tx+k*80,70, 40+tx+k*80,150],'#e0d2b0','#7a6a48',4)]
        else:
            o+=[rect(-60,150,250,20,'#c9ccd2','#6b717c',3,r=6),rect(-60,150,250,50,'#1f2614')]
    # the door swings toward the viewer on its left hinge: its free edge grows as it comes near,
    # and once past square its inside face shows beside the cabinet, the knob on that free edge
    th=math.radians(105*t); xf=-205+410*math.cos(th); gk=26*math.sin(th)
    if t==0: o+=[rect(-205,-205,410,410,'#7f9650','#2f3a1d',5,r=8)]+bevel(-205,-205,410,410,9)+sideShade(-205,-205,410,410,0.18)
    else: o.append(poly([-205,-205,xf,-205-gk,xf,205+gk,-205,205],'#7f9650' if xf>-205 else '#6d8344','#2f3a1d',5))
    if t<0.5: o+=[poly([-205+(xf+205)*0.05,-185,-205+(xf+205)*0.95,-185-gk*0.9,-205+(xf+205)*0.95,185+gk*0.9,-205+(xf+205)*0.05,185],None,'#5b6e3a',4)]
    if f==1: o+=[circ(150,0,30,'#2b2f36',INK,4),circ(150,0,10,INK)]
    else:
        kx=xf-40 if xf>-205 else xf+34
        o+=knob(kx,0,0.7)
    return [e|{'frames':f} for e in o]
cs=[]
for f in range(1,8): cs+=case(f)
C['Symbol1copy16_1001']={'frames':7,'art':cs,'children':[
    dchild('hitstobj15',[hitbox(100,-55,110,110)],frames=[1,1]),
    zoombtn('zss1',-140,-200,340,400,frames=[5,5],badge=(185,-185)),
    # the handle in the open prize box is the prize clip's own pick-up, drawn over this frame
    # (its badge high in the corner, off the cups; its area reaches up over the empty shelf to it)
    zoombtn('zss1',-30,-40,230,230,frames=[6,6],badge=(160,-160),badge_hit=True)]}

# the prize box inside (pc, "zoom34") and its second view in "zoom32" (bbdd)
C['fxhgt_1132']={'frames':2,'art':[rect(-150,-70,300,170,'#8a4b2a',INK,5,r=12)]+grain(-146,-60,292,150,3,7.0,'#00000026',3,False)+bevel(-150,-70,300,170,7)+[
    rect(-160,-110,320,70,'#a85c34',INK,5,r=12,frames=1),
    ]+[e|{'frames':2} for e in boxLidOpen(0,-70,300,1.0)]+[rect(-130,-50,260,130,'#2a160b',r=8,frames=2)]+BOX_LOCK,
    'children':[pickup(12,0,15,1.6)|{'frames':[2,2]}]}
C['bbdd_1118']={'frames':2,'children':[pickup(12,0,0,0.9)|{'frames':[2,2]}]}
# the key's hook in the wardrobe's left compartment; the key is never there once the wardrobe is open
C['ftuyi_1115']={
    'children':[pickup(4,0,40,0.9)]}

# ---- the cups ----
def cupArt(dy=0, frames=None):
    o=[poly([-62,-100+dy, 62,-100+dy, 88,60+dy, -88,60+dy],'#e0d2b0','#7a6a48',5),
       rect(-92,48+dy,184,22,'#cdbb92','#7a6a48',4,r=8),ell(-40,-110+dy,80,22,'#cdbb92','#7a6a48',4),
       line(-70,0+dy,70,0+dy,'#b8a47a',6),
       # glazed: lit down its left, shaded down its right
       poly([-50,-96+dy,-28,-96+dy,-42,56+dy,-70,56+dy],'#ffffff40'),poly([30,-96+dy,58,-96+dy,84,56+dy,46,56+dy],'#00000026')]
    return [e|({'frames':frames} if frames is not None else {}) for e in o]
def cupShadow(frames): return [ell(-95,52,190,34,'#00000055',frames=frames)]
for cls,n in (('coc3_1120',1),('COC2_1129',2),('coc1copy_1126',3)):
    a=[]
    a+=cupShadow([1,1])+cupArt(0,1)
    for f in (2,5): a+=[ell(-70,40,140,36,'#3a2518',frames=f)]+cupArt(-150,f)
    for f in (3,6): a+=[ell(-70,40,140,36,'#3a2518',frames=f)]+[e|{'frames':f} for e in marble(0,30,1.0)]+cupArt(-150 if f==6 else -110,f)
    C[cls]={'frames':6,'art':a,'children':[
        dchild('zs11',[hitbox(-100,-115,200,190)],frames=[1,1]),
        dchild(f'hitstobj{17+n}',[hitbox(-80,-10,160,100)],frames=[2,2]),
        # the marble under its cup while the cup comes down over it, and again when a miss
        # lifts the cup that held it (shown by the game, under the cup's picture)
        dchild('ball',[ell(-70,40,140,36,'#3a2518')]+marble(0,30,1.0),frames=[4,4],visible=False,mouseEnabled=False),
        ch('cc','CO1_1123' if n!=2 else 'CO2_1127',frames=[4,4]),
        dchild('zs12',[hitbox(-100,-115,200,190)],frames=[4,4])]}
for cls,fr in (('CO1_1123',70),('CO2_1127',71)):
    C[cls]={'frames':fr,'art':cupShadow(None)+cupArt(0)}

# ---- the exit door: EXID_995 (10 frames) ----
def squeezed(art,kx,dx,dy):  # art narrowed across by kx, then moved to dx, dy
    out=[]
    for e in art:
        e=dict(e)
        if 'rect' in e:
            x,y,w,h=e['rect']; e['rect']=[round(x*kx+dx,1),round(y+dy,1),round(max(2,w*kx),1),h]
            if 'radius' in e: e['radius']=round(min(e['radius'],w*kx/2),1)
        if 'ellipse' in e:
            x,y,w,h=e['ellipse']; e['ellipse']=[round(x*kx+dx,1),round(y+dy,1),round(max(2,w*kx),1),h]
        out.append(e)
    return out
def door(f, bars=None):
    """f: 1 closed, 2 handle on, 3 bolt drawn, 4..10 swinging open."""
    t = 0 if f<=4 else (f-4)/6
    o=[rect(-180,-290,360,590,'#3b3f47','#23262b',6,r=10)]+bevel(-180,-290,360,590,8,'#ffffff2a','#00000050')\
      +[e for y in (-200,-60,80,220) for x in (-165,165) for e in rivet(x,y,5,'#6d727c','#23262b')]+[rect(-150,-262,300,552,SKY),
       rect(-150,130,300,160,GRASS),circ(90,-150,40,'#fff1a8')]
    if t>0: return o+doorSwung(t)
    w=300; k=1
    o+=[rect(-150,-262,w,552,'#8a4b2a','#3a1e0e',6,r=6)]+grain(-150,-262,w,552,6,4.0,'#3a1e0e44',3)+bevel(-150,-262,w,552,8)+sideShade(-150,-262,w,552,0.12)
    o+=[rect(-150+24*k,-236,w-48*k,230,None,'#6e3b1c',max(3,5*k),r=6),rect(-150+24*k,30,w-48*k,230,None,'#6e3b1c',max(3,5*k),r=6)]
    hx=-150+w-60*k
    if f==1: o+=[rect(hx-8,-10,56,56,'#23262b',INK,4,r=8),rect(hx+8,6,24,24,INK)]
    else: o+=squeezed(handleOnDoor(0,0,0.9),k,hx+20*k,18)
    if f>=3: o+=squeezed([rect(-40,-250,80,30,METAL,METAL_D,4,r=6)],k,-150+w/2,0)  # the drawn bolt, on the leaf
    if t==0:
        # the bolt across the top: shot into the frame until the wrench draws it
        # (its nut comes out for the wrench once the handle is on: before, a smooth cap)
        if f==1: o+=[rect(-40,-290,80,60,METAL,METAL_D,4,r=6),circ(0,-238,22,METAL_D,'#3b3f47',4)]
        elif f==2: o+=[rect(-40,-290,80,60,METAL,METAL_D,4,r=6)]+hexnut(0,-238,26)
    return o
def doorSwung(t):
    """The leaf swung away from the viewer on its left hinge, seen in perspective: its free edge
    moves in and shortens as it goes back, the handle stays on that free edge."""
    th=math.radians(75*t); xf=-150+300*math.cos(th); g=1-0.14*math.sin(th); yc=14
    def P(u,v): return [-150+(xf+150)*u, yc+(v-yc)*(1+(g-1)*u)]
    def quad(u0,u1,v0,v1): return P(u0,v0)+P(u1,v0)+P(u1,v1)+P(u0,v1)
    k=(xf+150)/300
    o=[poly(quad(0,1,-262,290),'#8a4b2a','#3a1e0e',6),
       poly(quad(0.08,0.92,-236,-6),None,'#6e3b1c',max(3,5*k)),poly(quad(0.08,0.92,30,260),None,'#6e3b1c',max(3,5*k)),
       poly(quad(0.4,0.6,-250,-220),METAL,METAL_D,3)]  # the drawn bolt, on the leaf
    rx,ry=P(0.8,18); lx,ly=P(0.5,18); h=26*g  # the handle: its rose near the free edge, its lever in
    o+=[line(rx,ry,lx,ly,BRASS_D,int(24*g)),line(rx,ry,lx,ly,BRASS,int(16*g)),
        rect(rx-max(5,11*k),ry-h,max(10,22*k),2*h,BRASS,BRASS_D,3,r=4)]
    return o
dr=[]
for f in range(1,11): dr+=[e|{'frames':f} for e in door(f)]
C['EXID_995']={'frames':10,'art':dr,'children':[
    dchild('hitstobj16',[hitbox(70,-40,110,110)],frames=[1,1]),
    dchild('hitstobj17',[hitbox(-60,-290,120,110)],frames=[2,2]),
    dchild('heldtopbolt',[hitbox(-60,-290,120,110)],frames=[1,1]),  # the top bolt, capped until the handle is on
    ch('bars','level5_bars',frames=[10,10],mouseEnabled=False),
    {'name':'zss1','def':{'art':[hitbox(-100,-240,230,500)]},'frames':[10,10]}]}
bars=[]
for k in range(6): bars.append(rect(-150+k*55+10,-262,14,552,RED,'#7a1f18',3,frames=1))
bars+= [rect(-150,-140,300,14,RED,'#7a1f18',3,frames=1),rect(-150,120,300,14,RED,'#7a1f18',3,frames=1)]
C['level5_bars']={'frames':2,'art':bars}

# ---- the switch by the door: Symbol4copy3_1018 (3 frames) ----
sw=[rect(-52,-62,104,130,SHADOW),rect(-52,-70,104,130,'#2b2e34','#17191d',5,r=12)]+bevel(-52,-70,104,130,6,'#ffffff26','#00000055')\
   +[e for (x,y) in ((-43,-61),(43,-61),(-43,51),(43,51)) for e in rivet(x,y,4,'#5d636e','#17191d')]+[
    rect(-40,-58,80,36,'#17191d',r=8),
    circ(0,-40,13,'#33302e','#111',3,frames=1),line(-28,8,28,8,'#17191d',4,frames=1),line(-28,24,28,24,'#17191d',4,frames=1),line(-28,40,28,40,'#17191d',4,frames=1),
    circ(0,-40,22,'#ffe08a88',frames=2),circ(0,-40,14,'#ffd24a',BRASS_D,3,frames=2),
    rect(-40,-18,80,76,'#ffe08a66',r=16,frames=2),rect(-34,-12,68,64,BRASS,BRASS_D,5,r=12,frames=2),
    rect(-26,-4,52,48,'#f3c766',BRASS_D,3,r=10,frames=2),
    circ(0,-40,14,GREEN,'#1a1d22',3,frames=3),rect(-30,4,60,46,'#2f8a52','#1a1d22',4,r=10,frames=3)]
C['Symbol4copy3_1018']={'frames':3,'art':sw,'children':[dchild('zs1',[hitbox(-50,-68,100,126)],frames=[2,2]),
    dchild('heldswitch',[hitbox(-50,-68,100,126)],frames=[1,1])]}  # dark: no power until the door's bolt is drawn

# ================= decor of the main view =================
# the orb, open (frame 19), shows the same heart, open, between its halves
C['ball_1009']['art']+=[e|{'frames':19} for e in scaled([e for e in heart if e.get('frames')==6],ORB_LIFT/340,0,-ORB_LIFT/2)]
def framesOf(art,f): return [e for e in art if e.get('frames') in (None,f) or (isinstance(e.get('frames'),list) and e['frames'][0]<=f<=e['frames'][1])]
def refr(art,f): 
    out=[]
    for e in art:
        e=dict(e); e['frames']=f; out.append(e)
    return out

C['level5_deco_wardrobe']={'frames':2,'art':refr(scaled(framesOf(wr,1),0.5,0,0),1)+refr(scaled(framesOf(wr,42),0.5,0,0),2)}
C['level5_deco_case']={'frames':4,'art':refr(scaled(framesOf(cs,1),0.4,0,0),1)+refr(scaled(framesOf(cs,5),0.4,0,0),2)
    +refr(scaled(framesOf(cs,6)+handle(-55,-100,0.9),0.4,0,0),3)+refr(scaled(framesOf(cs,6),0.4,0,0),4)}  # 4: the handle taken
C['level5_deco_marble']={'frames':3,'art':refr(scaled(marble(),0.45,0,0),2)}
C['level5_deco_knob']={'frames':3,'art':refr(scaled(knob(),0.45,0,0),2)}
SAFE_PANEL=[rect(SAFE_SHACKLE[0]-640,SAFE_SHACKLE[1]-330,*SAFE_SHACKLE[2:],None,'#8d98ac',10,r=30),rect(-190,-90,230,130,'#5d636e','#3b3f47',5,r=14)]+[e for i in range(4) for e in (rect(-170+i*52,-60,42,70,CREAM,'#8d98ac',3,r=8),rect(-153+i*52,-50,9,50,INK,r=2))]
C['level5_deco_safe']={'frames':2,'art':refr(scaled(framesOf(C['BB2_1043']['art'],1)+SAFE_PANEL,0.28,0,0),1)+refr(scaled(framesOf(C['BB2_1043']['art'],2),0.28,0,0),2)}
for n,kind in ((8,'square'),(10,'circle'),(11,'star'),(9,'triangle')):
    C[f'level5_deco_gear{n}']={'frames':2,'art':refr(gearIcon(n,0,0,0.42),2)}
# the room's cabinet, once its shutter is up: its slot (the cabinet's own, seen in both views) glows,
# a coin drawn going into it (the coin goes in from the room; the close-up's cabinet takes only the crank)
C['level5_deco_slot']={'frames':2,'art':refr([rect(-40,-14,80,28,'#ffe08a66',r=10),rect(-32,-8,64,16,None,'#ffd24a',3,r=6)]
    +scaled(coin(),0.42,0,-46)+[rect(-4,-30,8,10,'#ffd24a'),poly([-10,-22,10,-22,0,-14],'#ffd24a')],2)}
for i,(cls,g,ta,tb,digit) in enumerate(SOCKETS):
    C[f'level5_deco_digit{i+1}']={'frames':2,'art':[rect(-14,-18,28,36,CREAM,'#3b3f47',2,r=4,frames=2),text(digit,-14,-18,28,36,22,INK,frames=2)]}
    # its bolt: the nut standing out, then driven home
    C[f'level5_deco_nut{i+1}']={'frames':2,'art':refr(scaled(hexnut(0,0,38),0.2,0,0),1)+refr(scaled([circ(0,0,30,METAL,METAL_D,4),line(-14,0,14,0,METAL_D,6)],0.2,0,0),2)}
# dark, lit green once its socket has opened, amber while its bolt is home and the opening waits
# for the next look at the machine
C['level5_deco_lamp']={'frames':3,'art':[circ(0,0,11,'#4a3a36','#1a1d22',3,frames=1),circ(0,0,11,GREEN,'#1a1d22',3,frames=2),
    circ(0,0,15,'#ffb02066',frames=3),circ(0,0,11,AMBER,'#1a1d22',3,frames=3)]}
dd=[]
for f,df in enumerate([1,2,10,3],start=1): dd+=refr(scaled(door(df),0.42,0,0),f)
C['level5_deco_door']={'frames':4,'art':dd}
C['level5_deco_bars']={'frames':3,'art':refr(scaled(bars,0.42,0,0),2)}

# ================= the level =================
LABELS=['bg1','zoom2','zoom3','zoom5','zoom6','zoom8','zoom9','zoom10','zoom11','zoom18','zoom19','zoom24','zoom25',
        'zoom29','zoom30','zoom32','zoom33','zoom34','zoom35','zoom38','zoom39']
F={l:i+1 for i,l in enumerate(LABELS)}
art=[]; kids=[]
def A(label, elems):
    for e in elems: art.append(e|{'frames':F[label]})
def K(label, child):
    kids.append(child|{'frames':[F[label],F[label]]})
def room_wall(label, picture=None, floor_y=None):
    """The scene's backdrop: a picture of its wall (and floor, meeting the wall at floor_y), drawn by
    backdrops.py over the whole stage."""
    name=picture or ('bg_room' if floor_y==540 else f'cu_wall_f{floor_y}' if floor_y else 'cu_wall')
    A(label,[{'image':f'level5/{name}.svg','box':[0,0,1280,810],'hit':False}])

# ---- bg1, the main view ----
room_wall('bg1',floor_y=540)
A('bg1',[  # the shelf, the hook, the machine, the window, the orb's pedestal, the plaque by the cabinet
    # (the old case and jars on it are the backdrop's, as dull as the wall)
    rect(320,214,160,14,WOOD_L,WOOD_D,3),rect(322,216,156,3,'#ffffff40'),rect(322,228,156,6,'#00000030')]+sheetFlap(330,214,1)+[
    rect(501.5,148,7,25,PEG,PEG_D,2),circ(505,148,7,PEG,PEG_D,2),  # the wrench's peg, as the cabinet's close-up has it
    rect(330,285,140,150,'#6d727c','#3b3f47',4,r=10)]+bevel(330,285,140,150,4)+rivets(330,285,140,150,5,2.5)
    +[e for i,k in enumerate(['square','circle','star','triangle']) for e in (
        rect(337+i*33,294,26,32,METAL,'#3b3f47',2,r=4),line(340+i*33,305,360+i*33,305,METAL_D,2),line(340+i*33,315,360+i*33,315,METAL_D,2),
        circ(350+i*33,346,15,'#2b2f36','#1a1d22',2),glyph(k,350+i*33,346,9,'#1a1d22',METAL_L,2))]
    +[
    ]+window(762,42,176,146)+window_path(762,42,176,146)+window_note(854,160,69,27)+[
    # the maker's plate on the wall right of the cabinet, as its close-up has it
    rect(744,194,46,34,BRASS,BRASS_D,3,r=5)]+bevel(744,194,46,34,2)+[rect(749,199,36,24,'#f3d08a',r=3),
    line(754,206,780,206,BRASS_D,2),line(754,215,774,215,BRASS_D,2),
    ]+orbStand(lambda x,y:(x,y),1))
# the hook at the shelf's right end is what its close-up is for; the toolbox and jars are furniture
K('bg1',hotspot('hit1',440,118,98,150,None))
K('bg1',hotspot('hit4',320,278,160,168,None))
K('bg1',hotspot('hit14',756,36,188,158,None))
K('bg1',hotspot('hit5',956,166,138,138,None))
# the wardrobe's halves meet under its keyhole, so a press on the keyhole opens the close-up too
K('bg1',hotspot('hit7',38,250,132,192,None)); K('bg1',hotspot('hit8',170,250,132,192,None))
K('bg1',hotspot('hit9',38,448,132,92,None)); K('bg1',hotspot('hit10',170,448,132,92,None))
K('bg1',hotspot('hit11',556,416,188,188,None))
K('bg1',hotspot('hit13',1108,268,156,264,None))
# the shut drawer is part of the cabinet; only once it is out does a press read what lies in it
K('bg1',{'name':'hit6','def':{'art':[hitbox(538,132,204,242),hitbox(742,190,52,42)]},'frames':None})
K('bg1',{'name':'hit12','def':{'frames':2,'art':[hitbox(538,286,204,88)|{'frames':2}]},'frames':None})
for nm,cls,x,y in (('deco_wardrobe','level5_deco_wardrobe',170,390),('deco_marble','level5_deco_marble',104,356),
                   ('deco_knob','level5_deco_knob',236,353),('deco_case','level5_deco_case',650,510),
                   ('deco_safe','level5_deco_safe',1025,235),('deco_door','level5_deco_door',1186,400),
                   ('deco_bars','level5_deco_bars',1186,400)):
    K('bg1',ch(nm,cls,x,y,mouseEnabled=False,mouseChildren=False))
for i in range(4): K('bg1',ch(f'deco_lamp{i+1}','level5_deco_lamp',350+i*33,412,mouseEnabled=False))
# the code's digits in the panel's display, each while its socket's window stands open, as up close
for i,(cls,g,ta,tb,digit) in enumerate(SOCKETS):
    K('bg1',ch(f'deco_digit{i+1}',f'level5_deco_digit{i+1}',350+i*33,310,mouseEnabled=False))
    K('bg1',ch(f'deco_nut{i+1}',f'level5_deco_nut{i+1}',350+i*33,382,mouseEnabled=False))
for i,n in enumerate((8,10,11,9)): K('bg1',ch(f'deco_gear{i+1}',f'level5_deco_gear{n}',350+i*33,346,mouseEnabled=False))
K('bg1',ch('place12','Symbol2copy6_1030',640,250,scaleX=0.5,scaleY=0.5))
K('bg1',ch('deco_slot','level5_deco_slot',640,239,mouseEnabled=False,mouseChildren=False))
# the orb's two halves lead to its two bolts; its heart, once open, is a button of the orb itself
# The whole orb leads to its top bolt, the one the wrench takes first (the bottom one is capped
# until then); its stand leads to the view turned to the bottom bolt.
K('bg1',hotspot('hit2',760,246,200,246,None)); K('bg1',hotspot('hit3',780,492,160,76,None))
K('bg1',ch('place1','ball_1009',860,380,scaleX=0.5,scaleY=0.5))
K('bg1',ch('exitswitch','Symbol4copy3_1018',1040,440))
K('bg1',picture(1,505,205,0.75))
K('bg1',pickup(5,430,572,0.9))
K('bg1',pickup(13,170,206,0.9))

# ---- zoom2: the shelf and the hook ----
room_wall('zoom2','cu_shelf')  # the wall with the room's old case and jars on the shelf
A('zoom2',[rect(120,420,1000,34,WOOD_L,WOOD_D,5),rect(124,424,992,6,'#ffffff40'),rect(124,454,992,12,'#00000030')]
    +grain(124,430,992,22,2,5.0,'#6e3b1c55',2,False)+sheetFlap(210,420,3.7)+[rect(160,454,30,60,WOOD_D),rect(1050,454,30,60,WOOD_D),
    circ(960,150,16,PEG,PEG_D,4),rect(952,150,16,60,PEG,PEG_D,3)])
K('zoom2',pickup(1,960,300,1.8,170))

# ---- zoom3 and zoom5: the orb from either side (one orb clip between them) ----
# The room's corner around the orb drawn larger about the orb's centre, so its pedestal and the window
# above stand where the room has them (the window mostly above the top of the view).
ORB_ROOM=(860,380); ORB_UP=1.4; ORB_AT=(640,357)
def orbCorner(x,y): return ORB_AT[0]+(x-ORB_ROOM[0])*ORB_UP, ORB_AT[1]+(y-ORB_ROOM[1])*ORB_UP
def orbCornerRect(x,y,w,h): return (*orbCorner(x,y),w*ORB_UP,h*ORB_UP)
for label,side in (('zoom3',-1),('zoom5',1)):
    room_wall(label, floor_y=round(orbCorner(0,540)[1]))
    A(label,orbStand(orbCorner,ORB_UP)
        +window(*orbCornerRect(762,42,176,146),8)+window_path(*orbCornerRect(762,42,176,146))+window_note(*orbCornerRect(854,160,69,27)))
kids.append(ch('place1','ball_1009',ORB_AT[0],ORB_AT[1],scaleX=ORB_UP/2,scaleY=ORB_UP/2,frames=[F['zoom3'],F['zoom5']]))

# ---- zoom6: the safe's dial lock ----
room_wall('zoom6','cu_steel')
A('zoom6',[rect(140,60,1000,540,'#6d727c','#3b3f47',8,r=24)]+bevel(140,60,1000,540,12)+rivets(140,60,1000,540,18,7,6)+[rect(180,100,920,460,None,'#5d636e',5,r=18)])
K('zoom6',ch('so1','so1',640,330))

# ---- zoom8: the orb open, its heart ----
room_wall('zoom8','cu_wall_dark')
# the two halves seen from a little above: the lifted top one over the heart, the bottom one under it,
# its rim above the item bar
def halfEll(cx,cy,rx,ry,top,n=24):
    pts=[]
    for i in range(n+1):
        a=math.pi+math.pi*i/n if top else math.pi*i/n
        pts+=[cx+rx*math.cos(a),cy+ry*math.sin(a)]
    return pts
A('zoom8',[poly(halfEll(640,96,420,150,True),'#c98a52',WOOD_D,8),ell(300,-20,300,80,'#ffffff30'),ell(360,0,120,40,'#ffffff50'),
           rect(214,82,852,20,BRASS,BRASS_D,4),rect(218,84,844,5,'#ffffff55'),
           poly(halfEll(640,492,420,90,False),'#b07040',WOOD_D,8),ell(220,456,840,72,'#8a5530',WOOD_D,6)])
K('zoom8',ch('place3','ballcopy_1106',640,340))

# ---- zoom9: the gear machine ----
room_wall('zoom9','cu_steel')
A('zoom9',[rect(70,60,1040,540,'#6d727c','#3b3f47',8,r=24)]+bevel(70,60,1040,540,12)+rivets(70,60,1040,540,18,7,6))
for i,(cls,g,ta,tb,d) in enumerate(SOCKETS):
    K('zoom9',ch(f'place{4+i}',cls,220+i*250,340))

# ---- zoom10: the code board behind the shutters ----
room_wall('zoom10','cu_steel')
A('zoom10',[rect(70,60,1040,540,'#6d727c','#3b3f47',8,r=24)]+bevel(70,60,1040,540,12)+rivets(70,60,1040,540,18,7,6))
for i,k in enumerate(['square','circle','star','triangle']):
    x=220+i*250; kind,col=GEARS[{'square':8,'circle':10,'star':11,'triangle':9}[k]]
    A('zoom10',[circ(x,174,62,'#00000040'),circ(x,170,62,METAL_L,METAL_D,5),poly(halfdisc(x,170,54,True),'#ffffff40'),glyph(kind,x,170,38,col),
                rect(x-90,276,180,240,'#00000040',r=14),rect(x-90,270,180,240,CREAM,'#3b3f47',6,r=14)]+bevel(x-87,273,174,234,6,'#ffffff80','#00000018'))
    K('zoom10',dchild(f'vi{i+1}',[text(['5','7','9','2'][i],x-90,290,180,200,150,INK)],mouseEnabled=False))

# ---- zoom11: the wall safe ----
room_wall('zoom11')
A('zoom11',[rect(380,70,520,520,'#3b3f47','#23262b',8,r=16)]+bevel(380,70,520,520,8,'#ffffff22','#00000050'))
K('zoom11',ch('safe','BB2_1043',640,330))
K('zoom11',zoombtn('zss1',450,240,230,130) | {'def':{'art':[rect(*SAFE_SHACKLE,None,'#8d98ac',10,r=30),rect(450,240,230,130,'#5d636e','#3b3f47',5,r=14),hitbox(450,200,280,170)]
    +[e for i in range(4) for e in (rect(470+i*52,270,42,70,CREAM,INK,3,r=8),text('1',470+i*52,280,42,50,30,INK))]+magnifier(696,230)}})

# ---- zoom18: the maker's plate beside the cabinet: how the cabinet opens ----
room_wall('zoom18')
A('zoom18',[rect(180,90,920,480,BRASS,BRASS_D,10,r=24)]+bevel(180,90,920,480,12)+[e for (x,y) in ((196,106),(1084,106),(196,554),(1084,554)) for e in screw(x,y,8)]
    +[rect(210,120,860,420,'#f3d08a',r=16)]
    +scaled(crank(),1.6,330,330)+[poly([430,320,480,320,480,300,520,330,480,360,480,340,430,340],INK)]
    +scaled(coin(),1.4,620,330)+[poly([700,320,750,320,750,300,790,330,750,360,750,340,700,340],INK)]
    +scaled(key(0,0,1,'wardrobe',BRASS),1.6,900,340))

# ---- zoom19: the wall cabinet, the hook, the maker's plate ----
room_wall('zoom19')
A('zoom19',[circ(300,140,14,PEG,PEG_D,4),rect(293,140,14,50,PEG,PEG_D,3)])
K('zoom19',ch('place12','Symbol2copy6_1030',680,330))
K('zoom19',pickup(1,300,290,1.6,160))
K('zoom19',{'name':'zss1','def':{'art':[rect(950,200,150,110,BRASS,BRASS_D,6,r=12)]+bevel(950,200,150,110,5)
    +[e for (x,y) in ((959,209),(1091,301),(959,301)) for e in screw(x,y,4)]+[rect(968,218,114,74,'#f3d08a',r=8),
    line(985,240,1065,240,BRASS_D,5),line(985,262,1045,262,BRASS_D,5),hitbox(940,190,170,130)]+magnifier(1090,205)}})

# ---- zoom24: the plate inside the cabinet's drawer: the way out ----
def arrow(x,y):  # a small ink arrow pointing right, from x at height y
    return [rect(x,y-9,44,18,INK),poly([x+40,y-28,x+74,y,x+40,y+28],INK)]
def arrowDown(x,y):  # a small ink arrow pointing down onto x, y
    return [rect(x-7,y-44,14,30,INK),poly([x-20,y-18,x+20,y-18,x,y],INK)]
def swArt(f): return [e for e in C['Symbol4copy3_1018']['art'] if e.get('frames') in (None,f)]
# the steps in order: the handle onto the door's square socket, the wrench on the door's bolt,
# the lit button of the box beside the door, the door open
room_wall('zoom24')
NOTE_S=0.85  # the note stands clear of the options button
A('zoom24',scaled([rect(60,80,1160,500,BRASS,BRASS_D,10,r=24),rect(90,110,1100,440,'#f3d08a',r=16)]
    +scaled(door(1),0.6,215,330)+scaled(handle(),0.6,295,240)+arrowDown(281,318)
    +arrow(335,330)
    +scaled(door(2),0.6,520,330)+scaled(wrench(0,0,1,-35),0.8,600,130)+arrowDown(560,170)
    +arrow(640,330)
    +scaled(swArt(2),1.3,800,340)
    +arrow(890,330)
    +scaled(door(10),0.6,1065,330),NOTE_S,640*(1-NOTE_S),330*(1-NOTE_S)))

# ---- zoom25: the wardrobe ----
room_wall('zoom25',floor_y=600)
K('zoom25',ch('place14','Symbol3copy3_1038',640,312,scaleX=0.94,scaleY=0.94))

# ---- zoom29 / zoom30: the wardrobe's compartments ----
for label in ('zoom29','zoom30'):
    room_wall(label,'cu_wardrobe')
    A(label,[rect(150,470,980,40,WOOD),rect(150,470,980,6,'#ffffff30'),rect(150,500,980,10,'#00000040')]+grain(150,476,980,24,2,6.0,'#6e3b1c66',3,False))
K('zoom29',ch('hook','ftuyi_1115',380,260))
K('zoom29',pickup(7,640,420,1.6,150))
K('zoom30',pickup(3,640,400,1.8,170))

# ---- zoom32: the games cabinet ----
room_wall('zoom32',floor_y=600)
K('zoom32',ch('place15','Symbol1copy16_1001',640,330))
K('zoom32',ch('prize','bbdd_1118',585,230))

# ---- zoom33: the cup game on its tray ----
room_wall('zoom33','cu_case')
A('zoom33',[rect(170,430,940,60,'#c9ccd2','#6b717c',5,r=14),rect(200,490,880,84,'#8d939c',r=10)])
for n in range(1,4): K('zoom33',ch(f'co{n}',{1:'coc3_1120',2:'COC2_1129',3:'coc1copy_1126'}[n],40+n*300,400))

# ---- zoom34: inside the games cabinet ----
room_wall('zoom34','cu_case')
A('zoom34',[rect(150,300,980,24,'#7a8f4c'),
    rect(680,470,420,30,'#c9ccd2','#6b717c',4,r=8)]
    +[e for k in range(3) for e in [poly([710+k*130,470,740+k*130,350,800+k*130,350,830+k*130,470],'#e0d2b0','#7a6a48',5)]])
K('zoom34',ch('pc','fxhgt_1132',330,215,scaleX=0.85,scaleY=0.85))
K('zoom34',zoombtn('zss1',670,320,440,200,badge=(1070,270),badge_hit=True))

# ---- zoom35: the exit door ----
room_wall('zoom35',floor_y=610)
K('zoom35',ch('place16','EXID_995',640,300,scaleX=0.92,scaleY=0.92))

# ---- zoom38: the window ----
room_wall('zoom38')
A('zoom38',[rect(220,60,840,520,'#e0d2b0','#6e3b1c',10,r=8)]+bevel(220,60,840,520,22,'#ffffff50','#00000030')+[rect(246,86,788,468,SKY),rect(246,400,788,154,GRASS),
    circ(900,180,56,'#fff1a8')]+window_path(220,60,840,520)+[
    line(640,86,640,554,'#e0d2b0',12),line(246,300,1034,300,'#e0d2b0',12),
    rect(200,580,880,30,WOOD_L,WOOD_D,4),rect(204,584,872,5,'#ffffff40')]+window_note(660,480,330,96))

# ---- zoom39: out ----
room_wall('zoom39','bg_out')

# ---- the level-wide objects (on all frames, on top) ----
kids+=[
 {"name": "panel_stop_mc", "class": "room_panel_stop_mc", "visible": False},
 {"name": "back_btn", "class": "room_back_btn", "x": 80, "y": 730},
 {"name": "storagedevice", "class": "room_storagedevice"},
 {"name": "prev_inv", "class": "room_prev_inv", "x": 320, "y": 683},
 {"name": "next_inv", "class": "room_next_inv", "x": 1020, "y": 683},
 {"name": "phit", "class": "room_arrow_blocker", "x": 320, "y": 683},
 {"name": "nhit", "class": "room_arrow_blocker", "x": 1020, "y": 683},
 {"name": "stop_mc", "class": "room_stop_mc", "visible": False},
 {"name": "levelCompleted", "class": "room_level_complete", "x": 570, "y": -331}]
C['level5']={'frames':len(LABELS),'labels':F,'art':art,'children':kids}

def merge_spans(elems):
    """Folds runs of the same element on consecutive frames into one element with a span."""
    out=[]
    for e in elems:
        f=e.get('frames')
        if out and isinstance(f,int):
            prev=out[-1]; pf=prev.get('frames')
            a,b=(pf,pf) if isinstance(pf,int) else (tuple(pf) if isinstance(pf,list) else (None,None))
            if a is not None and b+1==f and {k:v for k,v in prev.items() if k!='frames'}=={k:v for k,v in e.items() if k!='frames'}:
                prev['frames']=[a,f]; continue
        out.append(dict(e))
    return out
for name,c in C.items():
    if 'art' in c: c['art']=merge_spans(c['art'])
def dump(obj):
    lines=['{"classes": {']
    names=list(obj)
    for i,n in enumerate(names):
        c=obj[n]; parts=[]
        for k,v in c.items():
            if k in ('art','children') and v:
                inner=',\n    '.join(json.dumps(e,separators=(', ',': ')) for e in v)
                parts.append(f'   "{k}": [\n    {inner}]')
            else:
                parts.append(f'   "{k}": '+json.dumps(v,separators=(', ',': ')))
        lines.append(f'  "{n}": {{\n'+',\n'.join(parts)+'}'+(',' if i<len(names)-1 else ''))
    lines.append('}}')
    return '\n'.join(lines)+'\n'
OUT.write_text(dump(C))

