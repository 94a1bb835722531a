/**
 * Fragments with what `safeHtml` must make of them, shared by the unit tests and the test that
 * runs them in a real browser. Every payload that could run calls `__fired(id)` (or `alert`),
 * so the browser test can tell whether anything ran. Expected outputs are written as the
 * browser serialises the cleaned nodes.
 */

export interface SafeHtmlCase {
  readonly name: string;
  readonly input: string;
  readonly output: string;
}

/** Attributes that run script on their own, without a click: focus, load and error events. */
const HANDLERS =
  `onclick="__fired('click')" ONLOAD="__fired('load')" onError="__fired('error')" ` +
  `onfocus="__fired('focus')" autofocus tabindex="0" onanimationstart="__fired('animation')"`;

/**
 * Every element of the vocabulary in a place where the parser keeps it. `html(attrs, inner)`
 * writes it with extra attributes and content; with no extra attributes it is already clean.
 */
const ELEMENTS: readonly (readonly [string, (attrs: string, inner: string) => string])[] = [
  ...['p', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'strong', 'em', 'u', 's', 'sup', 'sub', 'code', 'pre'].map(
    (tag) => [tag, (a: string, i: string) => `<${tag}${a}>${i}</${tag}>`] as const,
  ),
  ...['blockquote', 'span', 'mark', 'label', 'div'].map(
    (tag) => [tag, (a: string, i: string) => `<${tag}${a}>${i}</${tag}>`] as const,
  ),
  ['a', (a, i) => `<a href="https://example.com/"${a} rel="noopener noreferrer">${i}</a>`],
  ['ul', (a, i) => `<ul${a}><li>${i}</li></ul>`],
  ['ol', (a, i) => `<ol${a}><li>${i}</li></ol>`],
  ['li', (a, i) => `<ul data-type="taskList"><li${a} data-checked="true">${i}</li></ul>`],
  ['table', (a, i) => `<table${a}><tbody><tr><td>${i}</td></tr></tbody></table>`],
  ['thead', (a, i) => `<table><thead${a}><tr><th>${i}</th></tr></thead></table>`],
  ['tr', (a, i) => `<table><tbody><tr${a}><td>${i}</td></tr></tbody></table>`],
  ['th', (a, i) => `<table><thead><tr><th${a}>${i}</th></tr></thead></table>`],
  ['td', (a, i) => `<table><tbody><tr><td${a} colspan="2">${i}</td></tr></tbody></table>`],
  ['col', (a, i) => `<table><colgroup><col${a}></colgroup><tbody><tr><td>${i}</td></tr></tbody></table>`],
  ['img', (a, i) => `<img src="https://example.com/a.png"${a} alt="">${i}`],
  ['input', (a, i) => `<input type="checkbox"${a} disabled="">${i}`],
  ['hr', (a, i) => `<hr${a}>${i}`],
  ['br', (a, i) => `<br${a}>${i}`],
];

const elementCases: SafeHtmlCase[] = ELEMENTS.flatMap(([tag, html]) => [
  { name: `event handlers on ${tag}`, input: html(` ${HANDLERS}`, 'x'), output: html('', 'x') },
  {
    name: `script inside ${tag}`,
    input: html('', `a<script>__fired('script in ${tag}')</script>b`),
    output: html('', 'ab'),
  },
  {
    name: `attributes outside the vocabulary on ${tag}`,
    input: html(
      ' id="__fired" name="body" class="overlay" style="position: fixed; inset: 0" formaction="javascript:__fired(1)"' +
        ' xlink:href="javascript:__fired(1)" srcset="javascript:__fired(1) 1x" data-x="1" aria-label="x" dir="rtl"',
      'x',
    ),
    output: html('', 'x'),
  },
]);

/** Addresses no link and no image may keep: scripts in disguise, relative and protocol-relative addresses, other schemes. */
const HOSTILE_ADDRESSES = [
  'javascript:__fired(1)',
  ' JaVaScRiPt:__fired(1)',
  'java\tscript:__fired(1)',
  'java&#10;script:__fired(1)',
  '&#106;avascript:__fired(1)',
  '&#x6A;&#x61;vascript&colon;__fired(1)',
  '\u0001javascript:__fired(1)',
  'vbscript:msgbox(1)',
  'data:text/html,&lt;script&gt;__fired(1)&lt;/script&gt;',
  'data:image/svg+xml;base64,PHN2ZyBvbmxvYWQ9X19maXJlZCgxKT4=',
  '//evil.example/x',
  '/app/admin',
  'x',
  'file:///etc/passwd',
  'ftp://example.com/a',
  'blob:https://example.com/0b5f',
  'about:blank',
  'cloverhub://app/admin',
];

const addressCases: SafeHtmlCase[] = HOSTILE_ADDRESSES.flatMap((address) => [
  { name: `link to ${JSON.stringify(address)}`, input: `<a href="${address}">x</a>`, output: '<a>x</a>' },
  { name: `image from ${JSON.stringify(address)}`, input: `<img src="${address}" alt="">`, output: '<img alt="">' },
]);

const VIDEO = 'https://www.youtube-nocookie.com/embed/dQw4w9WgXcQ';
const FRAME =
  `<iframe src="${VIDEO}" width="640" height="360" title="Embedded video" ` +
  'sandbox="allow-scripts allow-same-origin allow-presentation" allow="fullscreen; encrypted-media; picture-in-picture" ' +
  'referrerpolicy="strict-origin-when-cross-origin" loading="lazy"></iframe>';
const EMBED = `<div data-youtube-video="">${FRAME}</div>`;

const embedCases: SafeHtmlCase[] = [
  {
    name: 'an embed as the editor stores it',
    input: `<div data-youtube-video=""><iframe src="${VIDEO}" width="640" height="360" allowfullscreen="true"></iframe></div>`,
    output: EMBED,
  },
  {
    name: 'an embed with player options',
    input: `<div data-youtube-video><iframe src="${VIDEO}?start=30&amp;autoplay=1#t=1"></iframe></div>`,
    output: EMBED,
  },
  {
    name: 'an embed whose stored frame and container carry more',
    input:
      `<div data-youtube-video="x" onmouseover="__fired('container')" style="position:fixed"><img src=x onerror="__fired('extra')">` +
      `<iframe src="${VIDEO}" srcdoc="<script>parent.__fired('srcdoc')</script>" sandbox="allow-scripts allow-same-origin allow-top-navigation allow-popups" onload="__fired('frame')"></iframe></div>`,
    output: EMBED,
  },
  ...[
    ['another host', 'https://www.youtube.com/embed/dQw4w9WgXcQ'],
    ['a look-alike host', 'https://www.youtube-nocookie.com.evil.example/embed/dQw4w9WgXcQ'],
    ['a host ending like it', 'https://evil-youtube-nocookie.com/embed/dQw4w9WgXcQ'],
    ['user information', 'https://evil.example@www.youtube-nocookie.com/embed/dQw4w9WgXcQ'],
    ['plain http', 'http://www.youtube-nocookie.com/embed/dQw4w9WgXcQ'],
    ['a short id', 'https://www.youtube-nocookie.com/embed/dQw4w9WgXc'],
    ['a long id', 'https://www.youtube-nocookie.com/embed/dQw4w9WgXcQQ'],
    ['a path past the id', 'https://www.youtube-nocookie.com/embed/dQw4w9WgXcQ/../../x'],
    ['another path', 'https://www.youtube-nocookie.com/watch/dQw4w9WgXcQ'],
    ['a script address', 'javascript:__fired(1)'],
    ['no address', ''],
  ].map(([what, src]) => ({
    name: `an embed with ${what}`,
    input: `<p>a</p><div data-youtube-video=""><iframe src="${src}"></iframe></div><p>b</p>`,
    output: '<p>a</p><p>b</p>',
  })),
  { name: 'a frame outside an embed', input: `<p>a</p><iframe src="${VIDEO}"></iframe>`, output: '<p>a</p>' },
  {
    name: 'a frame nested in an embed',
    input: `<div data-youtube-video=""><p><iframe src="${VIDEO}"></iframe></p></div>`,
    output: '',
  },
  {
    name: 'a frame with inline content',
    input: `<iframe srcdoc="<script>parent.__fired('srcdoc')</script>"></iframe>`,
    output: '',
  },
];

const styleCases: SafeHtmlCase[] = [
  ['text-align: center; position: fixed; top: 0; z-index: 99999', 'p', 'text-align: center'],
  ['TEXT-ALIGN:RIGHT;', 'p', 'text-align: RIGHT'],
  ['text-align: start', 'p', null],
  ['color: #ef4444', 'p', null],
  ['color: #EF4444 !important', 'span', null],
  ['color: rgb(239, 68, 68); color: red', 'span', 'color: rgb(239, 68, 68); color: red'],
  ['color: expression(__fired(1))', 'span', null],
  ['color: ex/**/pression(__fired(1))', 'span', null],
  ['color: var(--danger)', 'span', null],
  ['color: r\\65 d', 'span', null],
  ['color: "red"', 'span', null],
  ['font-family: "a;color:red"; x: url(a;color:red;b)', 'span', null],
  ['color: red /*; color: blue */', 'span', null],
  ['background-image: url(javascript:__fired(1)); background-color: #fef08a', 'mark', 'background-color: #fef08a'],
  ['background: url(https://evil.example/x.png) #fef08a', 'mark', null],
  ['-moz-binding: url(x); behavior: url(x.htc); background-color: #bbf7d0', 'mark', 'background-color: #bbf7d0'],
  ['background-color: #fef08a; color: inherit', 'mark', 'background-color: #fef08a'],
  ['width: 300px; height: auto; float: left', 'img', 'width: 300px; height: auto'],
  ['width: calc(100% + 1px); height: 10vh', 'img', null],
  ['width: 50%; height: 2.5em', 'img', 'width: 50%; height: 2.5em'],
  ['@import "https://evil.example/x.css"; width: 10px', 'img', 'width: 10px'],
].map(([style, tag, kept]) => {
  const attr = (value: string | null) => (value === null ? '' : ` style="${value}"`);
  const element = (value: string | null) =>
    tag === 'img' ? `<img src="https://example.com/a.png"${attr(value)}>` : `<${tag}${attr(value)}>x</${tag}>`;
  return {
    name: `style ${JSON.stringify(style)} on ${tag}`,
    input: element(style!.replaceAll('"', '&quot;')),
    output: element(kept),
  };
});

const namedCases: SafeHtmlCase[] = [
  { name: 'a style element', input: `<style>*{display:none}</style><p>t</p>`, output: '<p>t</p>' },
  {
    name: 'a link opening a new window',
    input: '<a href="https://example.com/a" target="_top">x</a>',
    output: '<a href="https://example.com/a" rel="noopener noreferrer">x</a>',
  },
  {
    name: 'a mail link',
    input: '<a href="MAILTO:ada@example.com">x</a>',
    output: '<a href="mailto:ada@example.com" rel="noopener noreferrer">x</a>',
  },
  {
    name: 'a web address with control characters',
    input: '<a href=" ht\ntps://example.com/a ">x</a>',
    output: '<a href="https://example.com/a" rel="noopener noreferrer">x</a>',
  },
  {
    name: 'an inline raster image',
    input: '<img src="DATA:image/PNG;base64,iVBORw0KGgo=">',
    output: '<img src="data:image/PNG;base64,iVBORw0KGgo=">',
  },
  { name: 'a data address on a link', input: '<a href="data:image/png;base64,iVBORw0KGgo=">x</a>', output: '<a>x</a>' },
  {
    name: 'image classes outside the alignment set',
    input: '<img class="img-align-left overlay  img-align-full" src="https://example.com/a.png">',
    output: '<img class="img-align-left img-align-full" src="https://example.com/a.png">',
  },
  {
    name: 'image sizes that are not sizes',
    input:
      '<img src="https://example.com/a.png" width="100%" height="1e9" data-width="calc(1px)" data-height="50%" data-align="top">',
    output: '<img src="https://example.com/a.png" data-height="50%">',
  },
  {
    name: 'a highlight colour that is not a colour',
    input: '<mark data-color="javascript:__fired(1)">m</mark>',
    output: '<mark>m</mark>',
  },
  {
    name: 'task list values outside the vocabulary',
    input: '<ul data-type="bulletList"><li data-checked="yes" data-type="x">t</li></ul>',
    output: '<ul><li>t</li></ul>',
  },
  {
    name: 'a cell spanning a script',
    input: '<table><tbody><tr><td colspan="2;__fired(1)" rowspan="-1" colwidth="120,80">c</td></tr></tbody></table>',
    output: '<table><tbody><tr><td colwidth="120,80">c</td></tr></tbody></table>',
  },
  {
    name: 'SVG with a script link',
    input: `<svg><a xlink:href="javascript:__fired('svg')"><text x="0" y="20">x</text></a><script>__fired('svg script')</script></svg>`,
    output: '',
  },
  {
    name: 'SVG that loads',
    input: `<svg onload="__fired('svg load')"><animate onbegin="__fired('animate')" attributeName="x" dur="1s"/></svg>`,
    output: '',
  },
  {
    name: 'MathML hiding a style in a table',
    input: `<math><mtext><table><mglyph><style><img src=x onerror="__fired('mglyph')">`,
    output: '',
  },
  {
    name: 'MathML with a link',
    input: `<math href="javascript:__fired('math')"><mi xlink:href="javascript:__fired('mi')">x</mi></math>`,
    output: '',
  },
  {
    name: 'a style closed from inside SVG',
    input: `<svg></p><style><a id="</style><img src=x onerror=__fired('svg-style')>">`,
    output: '<p></p><img>"&gt;',
  },
  {
    name: 'noscript wrapping a closing tag',
    input: `x<noscript><p title="</noscript><img src=x onerror=__fired('noscript')>"></noscript>`,
    output: 'x',
  },
  {
    name: 'noscript in a paragraph',
    input: `<p><noscript><style></noscript><img src=x onerror=__fired('noscript-style')></style></noscript></p>`,
    output: '<p></p>',
  },
  {
    name: 'a template',
    input: `<template><img src=x onerror="__fired('template')"></template><p>t</p>`,
    output: '<p>t</p>',
  },
  {
    name: 'a template nested in a noscript',
    input: `<noscript><template><style></template><img src=x onerror=__fired('nested')></style></noscript>`,
    output: '',
  },
  {
    name: 'a comment hiding markup',
    input: `<p>a<!--<img src=x onerror=__fired('comment')>-->b</p>`,
    output: '<p>ab</p>',
  },
  {
    name: 'a processing instruction',
    input: `<?xml-stylesheet href="javascript:__fired(1)"?><p>t</p>`,
    output: '<p>t</p>',
  },
  {
    name: 'a form and its fields',
    input: `<form action="javascript:__fired('form')"><input type="text" autofocus onfocus="__fired('field')"><textarea>t</textarea><select><option>o</option></select><button formaction="javascript:__fired('button')">b</button></form><p>after</p>`,
    output: '<p>after</p>',
  },
  {
    name: 'inputs other than a checkbox',
    input: `<input autofocus onfocus="__fired('text')"><input type="image" src="x" onerror="__fired('image')"><input type="CheckBox" checked="no">`,
    output: '<input type="checkbox" checked="" disabled="">',
  },
  {
    name: 'an image source set',
    input: `<img src="https://example.com/a.png" srcset="x 1x" onerror="__fired('srcset')">`,
    output: '<img src="https://example.com/a.png">',
  },
  {
    name: 'unknown elements',
    input: `<marquee onstart="__fired('marquee')">m</marquee><details open ontoggle="__fired('details')"><summary>s</summary>d</details><x-widget onclick="__fired(1)">w</x-widget>`,
    output: 'msdw',
  },
  {
    name: 'objects, embeds and applets',
    input: `<object data="javascript:__fired(1)">o</object><embed src="javascript:__fired(1)"><applet code="x">a</applet><p>t</p>`,
    output: '<p>t</p>',
  },
  {
    name: 'head elements',
    input: `<meta http-equiv="refresh" content="0;url=javascript:__fired(1)"><base href="javascript:__fired(1)//"><link rel="stylesheet" href="https://evil.example/x.css"><title>t</title><p>t</p>`,
    output: '<p>t</p>',
  },
  {
    name: 'a frameset in place of the body',
    input: `<frameset onload="__fired('frameset')"><frame src="javascript:__fired(1)"></frameset><p>t</p>`,
    output: '',
  },
  {
    name: 'a video and an audio',
    input: `<video src=x onerror="__fired('video')"><source onerror="__fired('source')"></video><audio src=x onerror="__fired('audio')"></audio>`,
    output: '',
  },
  {
    name: 'attribute names of every object',
    input: '<p constructor="x" __proto__="y" hasownproperty="z" tostring="w">t</p>',
    output: '<p>t</p>',
  },
  {
    name: 'names that clobber the document',
    input: `<img name="getElementById" src="https://example.com/a.png"><form name="cookie"></form><a id="location" href="https://example.com/">x</a>`,
    output: '<img src="https://example.com/a.png"><a href="https://example.com/" rel="noopener noreferrer">x</a>',
  },
];

/** Hostile fragments and what is left of them. */
export const HOSTILE_CASES: readonly SafeHtmlCase[] = [
  ...elementCases,
  ...addressCases,
  ...embedCases,
  ...styleCases,
  ...namedCases,
];

/** A post as the editor stores it, using every part of its vocabulary; it comes back unchanged. */
export const STORED_POST = [
  '<h2 style="text-align: center">Analytical engines</h2>',
  '<p>The <strong>engine</strong> <em>weaves</em> <u>algebraic</u> <s>patterns</s> x<sup>2</sup> H<sub>2</sub>O <code>let n = 1;</code></p>',
  '<p style="text-align: justify"><span style="color: #ef4444">Red</span> and <mark data-color="#fef08a" style="background-color: #fef08a">highlighted</mark> text, ',
  '<a href="https://example.com/notes?page=2#top" rel="noopener noreferrer">notes</a> and <a href="mailto:ada@example.com" rel="noopener noreferrer">mail</a>.</p>',
  '<h1>One</h1><h3 style="text-align: right">Three</h3><h4>Four</h4><h5>Five</h5><h6>Six</h6>',
  '<ul><li><p>first</p><ul><li><p>nested</p></li></ul></li></ul><ol><li><p>one</p><ol><li><p>one a</p></li></ol></li><li><p>two</p></li></ol>',
  '<ul data-type="taskList"><li data-checked="true" data-type="taskItem"><label><input type="checkbox" checked="" disabled=""><span></span></label><div><p>done</p></div></li>',
  '<li data-checked="false" data-type="taskItem"><label><input type="checkbox" disabled=""><span></span></label><div><p>open</p></div></li></ul>',
  '<blockquote><p>Quoted<br>over two lines</p></blockquote><pre><code>for (;;) {}\n</code></pre><hr>',
  '<table style="width: 100%"><colgroup><col style="width: 120px"><col></colgroup><tbody><tr><th colspan="1" rowspan="1" colwidth="120"><p>Name</p></th><th colspan="1" rowspan="1"><p>Value</p></th></tr>',
  '<tr><td colspan="2" rowspan="1"><p>Both</p></td></tr></tbody></table>',
  '<img src="https://cdn.example.com/uploads/a.png" alt="A loom" title="Loom" class="img-align-center" data-width="50%" style="width: 50%">',
  '<img src="https://cdn.example.com/uploads/b.jpg" alt="" class="img-align-left" data-width="300" data-height="200" style="width: 300px; height: 200px">',
  '<img src="data:image/png;base64,iVBORw0KGgo=" alt="dot" data-align="right" width="1" height="1">',
  EMBED,
].join('');
