import { Node } from '@tiptap/core';

/** Size every embed is stored at; the content styles scale it down to narrow text. */
export const EMBED_WIDTH = 640;
export const EMBED_HEIGHT = 360;

// The privacy-enhanced player: it sets no tracking cookies until the video is played.
const EMBED_ORIGIN = 'https://www.youtube-nocookie.com';
const VIDEO_ID = /^[A-Za-z0-9_-]{11}$/;
const VIDEO_HOSTS = new Set(['youtube.com', 'm.youtube.com', 'music.youtube.com', 'youtube-nocookie.com']);
// Paths on the video site that carry the id as their second part.
const ID_PATHS = new Set(['embed', 'shorts', 'live', 'v']);

/** The video id in an address of the video site as users copy it, or null. */
function videoId(url: URL): string | null {
  const host = url.hostname.toLowerCase().replace(/^www\./, '');
  const parts = url.pathname.split('/').filter(Boolean);
  let id: string | null | undefined = null;
  if (host === 'youtu.be') id = parts[0];
  else if (VIDEO_HOSTS.has(host) && parts[0] === 'watch') id = url.searchParams.get('v');
  else if (VIDEO_HOSTS.has(host) && ID_PATHS.has(parts[0] ?? '')) id = parts[1];
  return id && VIDEO_ID.test(id) ? id : null;
}

/**
 * The embed address for what the user entered in the video prompt (a watch, short, share or
 * embed address, with or without "https://"), or null when it names no video.
 */
export function embedAddress(value: string | null | undefined): string | null {
  const text = (value ?? '').trim();
  const address = /^https?:\/\//i.test(text) ? text : `https://${text}`;
  if (!text || !URL.canParse(address)) return null;
  const id = videoId(new URL(address));
  return id ? `${EMBED_ORIGIN}/embed/${id}` : null;
}

/**
 * A video embed as stored: a `div[data-youtube-video]` around a frame on the privacy-enhanced
 * player. Inside the editor the frame is sandboxed like the one the renderer builds, and an
 * embed whose address is not a video on that player is not read at all.
 */
export const VideoEmbed = Node.create({
  name: 'videoEmbed',
  group: 'block',
  atom: true,
  draggable: true,

  addAttributes() {
    return { src: { default: null } };
  },

  parseHTML() {
    return [
      {
        tag: 'div[data-youtube-video]',
        getAttrs: (element) => {
          const src = embedAddress(element.querySelector('iframe')?.getAttribute('src'));
          return src ? { src } : false;
        },
      },
    ];
  },

  renderHTML({ node }) {
    const frame = { src: node.attrs['src'], width: EMBED_WIDTH, height: EMBED_HEIGHT, allowfullscreen: 'true' };
    return ['div', { 'data-youtube-video': '' }, ['iframe', frame]];
  },

  addNodeView() {
    return ({ node }) => {
      const dom = document.createElement('div');
      dom.setAttribute('data-youtube-video', '');
      dom.className = 'editor-embed';
      const frame = document.createElement('iframe');
      frame.src = node.attrs['src'];
      frame.title = 'Embedded video';
      frame.width = String(EMBED_WIDTH);
      frame.height = String(EMBED_HEIGHT);
      frame.setAttribute('sandbox', 'allow-scripts allow-same-origin allow-presentation');
      frame.setAttribute('allow', 'fullscreen; encrypted-media; picture-in-picture');
      frame.setAttribute('referrerpolicy', 'strict-origin-when-cross-origin');
      dom.append(frame);
      return { dom };
    };
  },

  addCommands() {
    return {
      setVideoEmbed:
        (src: string) =>
        ({ commands }) =>
          commands.insertContent({ type: this.name, attrs: { src } }),
    };
  },
});

declare module '@tiptap/core' {
  interface Commands<ReturnType> {
    videoEmbed: {
      /** Inserts an embed of the video at this embed address. */
      setVideoEmbed: (src: string) => ReturnType;
    };
  }
}
