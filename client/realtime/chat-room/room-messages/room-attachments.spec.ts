import { HttpEventType } from '@angular/common/http';
import { Injector } from '@angular/core';
import { TestBed } from '@angular/core/testing';
import {
  EMPTY_CONTENT,
  FILE_FAILED_TEXT,
  IMAGE_FAILED_TEXT,
  MAX_FILE_BYTES,
  RoomAttachments,
} from './room-attachments';
import { ROOM, RoomHarness, gid, stored } from './testing';
import { VIDEO_POLL_MAX_CALLS, VIDEO_POLL_MS } from './video-poll';

const MB = 1_048_576;
const [A, VIDEO] = [21, 22].map(gid);

function fileOf(name: string, type: string, size = 3): File {
  const file = new File(['abc'], name, { type });
  Object.defineProperty(file, 'size', { value: size });
  return file;
}

const clipboard = (file: File) =>
  [{ kind: 'file', type: file.type, getAsFile: () => file }] as unknown as DataTransferItemList;

async function open(): Promise<{ h: RoomHarness; attachments: RoomAttachments }> {
  const h = new RoomHarness();
  await h.openRoom({ messages: [stored(A, 1)] });
  h.take('/read');
  const injector = Injector.create({ providers: [RoomAttachments], parent: TestBed.inject(Injector) });
  const attachments = injector.get(RoomAttachments);
  TestBed.tick();
  return { h, attachments };
}

/** Every open request whose path ends with `path`. */
const requests = (h: RoomHarness, path: string, method = 'POST') =>
  h.backend.match((r) => r.method === method && r.url.endsWith(path));

const progress = (loaded: number) => ({ type: HttpEventType.UploadProgress, loaded, total: 100 }) as never;

describe('RoomAttachments', () => {
  afterEach(() => {
    vi.restoreAllMocks();
    vi.useRealTimers();
  });

  it.each<[string, number[], number]>([
    ['five pasted images', [1, 1, 1, 1, 1], 4],
    ['an 11 MB image', [11 * MB, 1], 1],
    ['a 10 MB image', [10 * MB], 1],
  ])('keeps only what the limits allow: %s', async (_, sizes, pending) => {
    const { attachments } = await open();
    for (const size of sizes) expect(attachments.pasted(clipboard(fileOf('p.png', 'image/png', size)))).toBe(true);
    expect(attachments.images()).toHaveLength(pending);
    await vi.waitFor(() => expect(attachments.images()[0].preview).toMatch(/^data:image\/png;base64,/));
  });

  it('takes no pasted text as an image', async () => {
    const { attachments } = await open();
    const text = [{ kind: 'string', type: 'text/plain', getAsFile: () => null }] as unknown as DataTransferItemList;
    expect(attachments.pasted(text)).toBe(false);
  });

  it.each([
    [MAX_FILE_BYTES, true],
    [60 * MB, false],
  ])('a file of %i bytes is taken: %s', async (size, taken) => {
    const { attachments } = await open();
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    attachments.chooseFile(fileOf('big.bin', 'application/octet-stream', size));
    expect(attachments.file() !== null).toBe(taken);
    expect(warn.mock.calls).toEqual(taken ? [] : [['File exceeds 50MB limit']]);
  });

  it('uploads all images at once with their mean progress and sends what the service stored', async () => {
    const { h, attachments } = await open();
    attachments.addImages([fileOf('a.png', 'image/png'), fileOf('b.png', 'image/png')]);
    h.composer.startReply(h.messages.messages()[0]);
    h.composer.setText(' look ');
    attachments.send(['u7']);
    const [first, second] = requests(h, '/messages/upload-image');
    first.event(progress(50));
    expect(attachments.progress()).toBe(25);
    second.event(progress(100));
    expect(attachments.progress()).toBe(75);
    first.flush({ success: true, imageUrl: '/uploads/a.png' });
    second.flush({ success: true, imageUrl: '/uploads/b.png' });
    expect(h.expect(`/chatrooms/${ROOM}/messages`, 'POST').request.body).toEqual({
      content: 'look',
      imageUrls: ['/uploads/a.png', '/uploads/b.png'],
      replyToMessageId: A,
      mentionedUserIds: ['u7'],
    });
    expect([attachments.images(), attachments.sending(), h.composer.text(), h.composer.replyTo()]).toEqual([
      [],
      false,
      '',
      null,
    ]);
    expect(h.messages.messages().at(-1)?.imageUrls).toEqual(['/uploads/a.png', '/uploads/b.png']);
  });

  it('sends a file first, with the zero-width text, and leaves the images for the next send', async () => {
    const { h, attachments } = await open();
    attachments.addImages([fileOf('a.png', 'image/png')]);
    attachments.chooseFile(fileOf('notes.pdf', 'application/pdf', 2048));
    attachments.send([]);
    expect(attachments.busy()).toBe(true);
    h.expect('/messages/upload-file', 'POST').flush({
      success: true,
      fileUrl: '/uploads/notes.pdf',
      fileName: 'notes.pdf',
      fileSize: 2048,
      contentType: 'application/pdf',
    });
    expect(h.expect(`/chatrooms/${ROOM}/messages`, 'POST').request.body).toEqual({
      content: EMPTY_CONTENT,
      fileUrl: '/uploads/notes.pdf',
      fileName: 'notes.pdf',
      fileSize: 2048,
      fileContentType: 'application/pdf',
    });
    expect([attachments.file(), attachments.images().length, attachments.busy()]).toEqual([null, 1, false]);
  });

  it.each<[string, (a: RoomAttachments) => void, string, string]>([
    ['file', (a) => a.chooseFile(fileOf('n.pdf', 'application/pdf')), '/messages/upload-file', FILE_FAILED_TEXT],
    ['image', (a) => a.addImages([fileOf('a.png', 'image/png')]), '/messages/upload-image', IMAGE_FAILED_TEXT],
  ])('keeps the pending %s and the text when its upload fails in transport', async (_, choose, path, text) => {
    const { h, attachments } = await open();
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    choose(attachments);
    h.composer.setText('caption');
    attachments.send([]);
    requests(h, path)[0].error(new ProgressEvent('offline'));
    expect([attachments.hasPending(), attachments.sending(), attachments.error(), h.composer.text()]).toEqual([
      true,
      false,
      text,
      'caption',
    ]);
    expect(requests(h, `/chatrooms/${ROOM}/messages`)).toEqual([]);
  });

  it('keeps an image the service refused and sends the others', async () => {
    const { h, attachments } = await open();
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    attachments.addImages([fileOf('a.png', 'image/png'), fileOf('bad.png', 'image/png')]);
    attachments.send([]);
    const [good, bad] = requests(h, '/messages/upload-image');
    good.flush({ success: true, imageUrl: '/uploads/a.png' });
    bad.flush({ success: false, message: 'Not an image' });
    expect(h.expect(`/chatrooms/${ROOM}/messages`, 'POST').request.body.imageUrls).toEqual(['/uploads/a.png']);
    expect([attachments.images().map((i) => i.file.name), attachments.error()]).toEqual([['bad.png'], 'Not an image']);
  });

  it('puts a video to its upload address with its type, then follows it until it is ready', async () => {
    const { h, attachments } = await open();
    vi.useFakeTimers();
    h.messages.receive(stored(VIDEO, 2, { videoStatus: 2 }));
    h.take('/read');
    attachments.uploadVideo(fileOf('clip.mp4', 'video/mp4'));
    expect(attachments.busy()).toBe(true);
    h.expect('/messages/upload-video', 'POST').flush({
      success: true,
      uploadUrl: 'http://video.test/u/1',
      messageId: VIDEO,
    });
    const put = h.backend.expectOne('http://video.test/u/1');
    expect([
      put.request.method,
      put.request.headers.get('Content-Type'),
      put.request.headers.has('Authorization'),
    ]).toEqual(['PUT', 'video/mp4', false]);
    put.event(progress(40));
    expect(attachments.busyPercent()).toBe(40);
    put.flush('', { status: 200, statusText: 'OK' });
    expect(attachments.busy()).toBe(false);

    vi.advanceTimersByTime(VIDEO_POLL_MS);
    h.expect(`/messages/${VIDEO}/video-status`).flush({ success: true, videoStatus: 2 });
    vi.advanceTimersByTime(VIDEO_POLL_MS);
    h.expect(`/messages/${VIDEO}/video-status`).flush({ success: true, videoStatus: 3, muxPlaybackId: 'play1' });
    vi.advanceTimersByTime(VIDEO_POLL_MS * 3);
    expect(requests(h, '/video-status', 'GET')).toEqual([]);
    expect(h.messages.messages().at(-1)).toMatchObject({ id: VIDEO, videoStatus: 3, muxPlaybackId: 'play1' });
  });

  it('gives up on a video after the last status call, and a room change stops the poll', async () => {
    const { h } = await open();
    vi.useFakeTimers();
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    h.messages.watchVideo(VIDEO);
    vi.advanceTimersByTime(VIDEO_POLL_MS * (VIDEO_POLL_MAX_CALLS + 5));
    expect(requests(h, '/video-status', 'GET')).toHaveLength(VIDEO_POLL_MAX_CALLS);
    expect(warn.mock.calls).toEqual([['[Video Poll] Max attempts reached, stopping poll for', VIDEO]]);

    h.messages.watchVideo(VIDEO);
    h.messages.close();
    vi.advanceTimersByTime(VIDEO_POLL_MS * 2);
    expect(requests(h, '/video-status', 'GET')).toEqual([]);
  });

  it('stops a video upload whose address the service would not give, saying so', async () => {
    const { h, attachments } = await open();
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    attachments.uploadVideo(fileOf('clip.mp4', 'video/mp4'));
    h.expect('/messages/upload-video', 'POST').flush({ success: false, message: 'Video uploads are off' });
    expect([attachments.busy(), attachments.error()]).toEqual([false, 'Video uploads are off']);
    expect(error).toHaveBeenCalledWith('Failed to get video upload URL:', 'Video uploads are off');
  });
});
