import { HostCommand } from '../../foundation/desktop-bridge/host-channel';
import { installFakeHost, removeFakeHost } from '../../foundation/desktop-bridge/testing/fake-host';
import { click, control, guid, openPage, reply, requests, texts } from '../testing/media-page-testing';
import { FolderViewPage } from './folder-view-page';

const [C, F1, F2] = [1, 2, 3].map(guid);
const files = `/community/${C}/files/member/folders/${F1}/files`;
const folders = `/community/${C}/files/member/folders`;
const manual = {
  id: guid(9),
  fileName: 'manual.pdf',
  fileUrl: 'https://files.example/media/k/files/9',
  fileSize: 1536,
  contentType: 'application/pdf',
  createdAt: '2025-03-05T12:00:00Z',
  uploadedByName: 'Ada',
};

async function opened(list: object[] = [manual]) {
  const page = await openPage(FolderViewPage, { id: C, folderId: F1 });
  await reply(page, files, { success: true, files: list });
  await reply(page, folders, {
    success: true,
    folders: [
      { id: F1, name: 'Manuals', fileCount: 1 },
      { id: F2, name: 'Drawings', fileCount: 1 },
    ],
  });
  return page;
}

describe('FolderViewPage', () => {
  afterEach(() => removeFakeHost());

  it('shows the folder, its files and the other folders, and switches to another in place', async () => {
    const page = await opened();
    expect(page.text('h1')).toBe('Manuals');
    expect(page.text('.folder-header .meta')).toBe('1 file');
    expect(texts(page, '.rows .text')[0]).toBe('Download manual.pdf 1.5 KB · Mar 5, 2025 · Ada');
    expect(texts(page, '.other-folders .name')).toEqual(['Drawings']);

    await click(page, control(page, 'Drawings'));
    expect(page.router.url).toBe(`/app/community/${C}/files/${F2}`);
    page.fixture.componentRef.setInput('folderId', F2);
    await page.settle();
    expect(page.text('[role="status"]')).toBe('Loading files...');
    await reply(page, `/community/${C}/files/member/folders/${F2}/files`, { success: true, files: [] });
    await reply(page, folders, {
      success: true,
      folders: [
        { id: F1, name: 'Manuals', fileCount: 1 },
        { id: F2, name: 'Drawings', fileCount: 0 },
      ],
    });
    expect(page.text('h1')).toBe('Drawings');
    expect(page.text('.empty')).toBe('No files in this folder yet.');
    expect(texts(page, '.other-folders .name')).toEqual(['Manuals']);
  });

  it.each([
    [{ success: false, message: 'Folder closed' }, 200, 'Folder closed'],
    [{ success: false }, 200, 'Failed to load files'],
    [{ message: 'ignored' }, 403, 'You do not have access to this folder'],
    [{}, 404, 'Folder not found'],
    [{ message: 'Disk on fire' }, 500, 'Disk on fire'],
  ])('shows %j (status %i) as %j with a way back', async (body, status, text) => {
    const page = await openPage(FolderViewPage, { id: C, folderId: F1 });
    await reply(page, files, body, status);
    await reply(page, folders, {}, 500);
    expect(page.text('h1')).toBe(text);
    await click(page, control(page, 'Back to Community'));
    expect(page.router.url).toBe(`/app/community/${C}`);
  });

  it('needs both route parameters', async () => {
    const page = await openPage(FolderViewPage, { id: C });
    expect(page.text('h1')).toBe('Folder not found');
    page.backend.verify();
  });

  it('downloads through the system browser in the host, and only web addresses', async () => {
    const host = installFakeHost();
    const page = await opened([
      manual,
      { ...manual, id: guid(10), fileName: 'evil.sh', fileUrl: 'file:///etc/passwd' },
    ]);
    await click(page, control(page, 'Download manual.pdf'));
    expect(host.invoked).toEqual([{ command: HostCommand.shellOpen, args: { url: manual.fileUrl } }]);
    await click(page, control(page, 'Download evil.sh'));
    expect(host.invoked).toHaveLength(1);
    expect(page.text('[role="alert"]')).toBe('This file cannot be downloaded.');
    expect(requests(page, folders)).toEqual([]);
  });
});
